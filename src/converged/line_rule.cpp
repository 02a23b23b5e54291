/*
 * Builds the quadrature over t on [0, 2] and evaluates line integrals with it. makeLineRule folds
 * the Gaussian into the weights, holePair fills one row per offset, and lineIntegral dots that row
 * with the weights. All three work over the padded stride, since the node sums take whole groups
 * of four.
 */
#include "converged/line_rule.h"

#include <cmath>

#include "converged/gauss_legendre.h"
#include "converged/node_sums.h"

namespace hene {

LineRule makeLineRule(double voigtA, int points) {
  LineRule rule;
  rule.voigtA = voigtA;
  rule.aSquared = voigtA * voigtA;
  if (!(voigtA > 0)) return rule;
  constexpr double tHi = 2;
  // With a = 0.163, 2 / (2 * 0.163) = 6.13 rounds up to 7 panels, hence 112 nodes at 16 points
  // each.
  const std::size_t panels = std::size_t(std::ceil(tHi / (panelWidthInA * voigtA)));
  const double width = tHi / double(panels);
  const GaussLegendre base = gaussLegendre(points);
  rule.nodes = panels * std::size_t(points);
  rule.stride = (rule.nodes + LineRule::lanes - 1) / LineRule::lanes * LineRule::lanes;
  rule.t.assign(rule.stride, 0.0);
  rule.weight.assign(rule.stride, 0.0);
  std::size_t k = 0;
  for (std::size_t panel = 0; panel < panels; ++panel) {
    const double centre = (double(panel) + 0.5) * width;
    for (int i = 0; i < points; ++i, ++k) {
      const double t = centre + width / 2 * base.nodes[i];
      rule.t[k] = t;
      rule.weight[k] = width / 2 * base.weights[i] * std::exp(-t * t);
    }
  }
  return rule;
}

void holePair(const LineRule& rule, double f, double* row) {
  nodeSums().holePair(rule.t.data(), rule.aSquared, f, row, rule.stride);
  for (std::size_t k = rule.nodes; k < rule.stride; ++k) row[k] = 0;
}

double lineIntegral(const LineRule& rule, const double* holePairRow) {
  // Without this return, voigtA = 0 would divide 0 by 0.
  if (rule.nodes == 0) return 0;
  return nodeSums().dot(rule.weight.data(), holePairRow, rule.stride) / rule.aSquared;
}

double lineIntegral(const LineRule& rule, double x) {
  std::vector<double> row(rule.stride);
  holePair(rule, x, row.data());
  return lineIntegral(rule, row.data());
}

}  // namespace hene
