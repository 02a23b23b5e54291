#include "converged/line_rule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "converged/gauss_legendre.h"

namespace hene {
namespace {

// The 10-point Gauss–Legendre rule as the tables give it (nodes on [0, 1)
// of the symmetric pairs, weights), written here apart from gaussLegendre().
constexpr double tableNodes[] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                 0.8650633666889845, 0.9739065285171717};
constexpr double tableWeights[] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                   0.1494513491505806, 0.0666713443086881};

TEST(GaussLegendre, MatchesTheTablesAndIntegratesItsPolynomials) {
  const GaussLegendre rule = gaussLegendre(10);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(rule.nodes[5 + i], tableNodes[i], 1e-15);
    EXPECT_NEAR(rule.nodes[4 - i], -tableNodes[i], 1e-15);
    EXPECT_NEAR(rule.weights[5 + i], tableWeights[i], 1e-15);
  }
  // Exact up to degree 2n - 1 = 31: the integral of x^30 over [-1, 1] is 2/31.
  const GaussLegendre sixteen = gaussLegendre(16);
  double sum = 0;
  for (int i = 0; i < 16; ++i) sum += sixteen.weights[i] * std::pow(sixteen.nodes[i], 30);
  EXPECT_NEAR(sum, 2.0 / 31, 1e-15);
}

// The line integrals over the whole of [-2, 2], unfolded, on panels of a/8
// with the tabulated rule: some 20 times the nodes of the model's rule, and
// converged to the last bits.
struct FineIntegrals {
  explicit FineIntegrals(double a) : a(a) {
    const int panels = int(std::ceil(4 / (a / 8)));
    const double width = 4.0 / panels;
    for (int panel = 0; panel < panels; ++panel) {
      const double centre = -2 + (panel + 0.5) * width;
      for (int i = 0; i < 5; ++i) {
        for (const double side : {-1.0, 1.0}) {
          const double t = centre + side * tableNodes[i] * width / 2;
          nodes.push_back(t);
          weights.push_back(tableWeights[i] * width / 2 * std::exp(-t * t));
        }
      }
    }
  }
  // The saturated integral at x with one mode of intensity J at +-f (J = 0:
  // the unsaturated S(x)).
  double at(double x, double J, double f) const {
    double sum = 0;
    const double a2 = a * a;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const double t = nodes[k];
      const double H = J * a2 * (1 / (a2 + (f - t) * (f - t)) + 1 / (a2 + (f + t) * (f + t)));
      sum += weights[k] / ((1 + H) * (a2 + (x - t) * (x - t)));
    }
    return sum;
  }
  double a;
  std::vector<double> nodes, weights;
};

// The same with the model's rule and its hole pairs.
double ruleIntegral(const LineRule& rule, double x, double J, double f) {
  std::vector<double> holes(rule.stride), line(rule.stride);
  holePair(rule, f, holes.data());
  holePair(rule, x, line.data());
  double sum = 0;
  for (std::size_t k = 0; k < rule.nodes; ++k) sum += rule.weight[k] * line[k] / (1 + J * holes[k]);
  return sum / rule.aSquared;
}

// Every integral within 1e-10 of the fine one (in fact within a few 1e-12),
// from the narrowest line of a low pressure to one wider than the domain,
// unsaturated and with deep holes anywhere in it.
TEST(LineRule, IntegralsWithinATenthOfANanoOfAFineRule) {
  double worst = 0;
  for (const double a : {0.02, 0.0888, 0.163, 0.25, 0.4, 1.0}) {
    const LineRule rule = makeLineRule(a);
    EXPECT_EQ(rule.nodes % LineRule::lanes, 0u);
    const FineIntegrals fine(a);
    for (double x = 0; x <= 3; x += 0.0731) {
      EXPECT_NEAR(lineIntegral(rule, x) / fine.at(x, 0, 0), 1, 1e-10);
      for (const double J : {0.0, 1.0, 30.0}) {
        for (const double f : {0.0, 0.37, 1.1, 1.97}) {
          const double error = std::fabs(ruleIntegral(rule, x, J, f) / fine.at(x, J, f) - 1);
          worst = std::max(worst, error);
        }
      }
    }
  }
  EXPECT_LT(worst, 1e-10);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.2g", worst);
  RecordProperty("worstRelativeError", shown);
}

TEST(LineRule, NoNodesWithoutALine) {
  for (const double a : {0.0, -0.1}) {
    const LineRule rule = makeLineRule(a);
    EXPECT_EQ(rule.nodes, 0u);
    EXPECT_EQ(lineIntegral(rule, 0.0), 0);
  }
}

}  // namespace
}  // namespace hene
