#include "converged/gauss_legendre.h"

#include <cmath>
#include <numbers>

namespace hene {

namespace {

struct Legendre {
  double value;       // P_n(x)
  double derivative;  // P_n'(x)
};

// P_n and its derivative by the three-term recurrence.
Legendre legendre(int n, double x) {
  double previous = 1, current = x;
  for (int k = 2; k <= n; ++k) {
    const double next = ((2 * k - 1) * x * current - (k - 1) * previous) / k;
    previous = current;
    current = next;
  }
  return {current, n * (x * current - previous) / (x * x - 1)};
}

}  // namespace

GaussLegendre gaussLegendre(int points) {
  GaussLegendre rule;
  rule.nodes.resize(points);
  rule.weights.resize(points);
  for (int i = 0; i < (points + 1) / 2; ++i) {
    // The i-th root from the top, then Newton until the step stops shrinking.
    double x = std::cos(std::numbers::pi * (i + 0.75) / (points + 0.5));
    Legendre p = legendre(points, x);
    for (int iteration = 0; iteration < 100; ++iteration) {
      const double step = p.value / p.derivative;
      x -= step;
      p = legendre(points, x);
      if (std::fabs(step) <= 1e-16) break;
    }
    const double weight = 2 / ((1 - x * x) * p.derivative * p.derivative);
    rule.nodes[points - 1 - i] = x;
    rule.nodes[i] = -x;
    rule.weights[points - 1 - i] = rule.weights[i] = weight;
  }
  if (points % 2 == 1) rule.nodes[points / 2] = 0;
  return rule;
}

}  // namespace hene
