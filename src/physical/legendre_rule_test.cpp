// The asymptotic rule against nodes and weights found in 50-digit arithmetic,
// against the recurrence's rule, and against what is exact: the weights' sum
// and the integrals of polynomials up to degree 2n - 2.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physical/legendre_rule.h"

namespace hene {
namespace {

TEST(AsymptoticGaussLegendre, MatchesNodesAndWeightsOfHighPrecision) {
  // Newton on the recurrence in 50 digits: the ends (where the three-term
  // recurrence in 1 - x is used), inside and at the middle.
  struct Case {
    int points, index;
    double node, weight;
  };
  const Case cases[] = {
      {1000, 999, 0.99999711129807551057, 7.4133384164320715175e-6},
      {1000, 995, 0.99988864730670125446, 0.000046832167069712758564},
      {1000, 990, 0.9995312659933240085, 0.000096117473545470566042},
      {1000, 750, 0.70793882661809896266, 0.0022177150288593113188},
      {1000, 500, 0.001570010480083193829, 0.003140018380182867787},
      {5001, 5000, 0.99999988440565036799, 2.9665242427732464612e-7},
      {5001, 4996, 0.99999554403123606219, 1.8741027764938566821e-6},
      {5001, 4990, 0.99997719764962684441, 4.2413529007146982499e-6},
      {5001, 4000, 0.80885081549479349847, 0.00036934922582287707145},
      {5001, 2501, 0.00062813004724716868217, 0.0006281299646381383108},
  };
  for (int points : {1000, 5001}) {
    const GaussLegendre rule = asymptoticGaussLegendre(points);
    for (const Case& c : cases) {
      if (c.points != points) continue;
      EXPECT_NEAR(rule.nodes[c.index], c.node, 1.5e-16) << points << " points, node " << c.index;
      EXPECT_NEAR(rule.weights[c.index] / c.weight, 1, 2e-15)
          << points << " points, node " << c.index;
      EXPECT_EQ(rule.nodes[points - 1 - c.index], -rule.nodes[c.index]);
    }
    if (points % 2) {
      EXPECT_EQ(rule.nodes[points / 2], 0);
    }
  }
}

TEST(AsymptoticGaussLegendre, MatchesTheRecurrencesRule) {
  for (int points : {128, 129, 256, 777, 2048, 5001}) {
    const GaussLegendre fast = asymptoticGaussLegendre(points), slow = gaussLegendre(points);
    for (int j = 0; j < points; ++j) {
      const double x = slow.nodes[j];
      ASSERT_NEAR(fast.nodes[j], x, 2e-16) << points << " points, node " << j;
      // The recurrence's weights carry its rounding, which grows with n, and
      // lose the bits of 1 - x^2 near the ends.
      ASSERT_NEAR(fast.weights[j] / slow.weights[j], 1,
                  (4e-15 + 1e-17 * points) / (1 - std::fabs(x)))
          << points << " points, node " << j;
    }
  }
}

TEST(AsymptoticGaussLegendre, IntegratesPolynomialsUpToItsDegree) {
  for (int points : {128, 1000, 5001}) {
    const GaussLegendre rule = asymptoticGaussLegendre(points);
    EXPECT_TRUE(std::is_sorted(rule.nodes.begin(), rule.nodes.end()));
    EXPECT_LT(rule.nodes.back(), 1);
    // x^(2k) integrates to 2 / (2k + 1); k = 0 is the weights' sum.
    for (int k : {0, 1, 10, 100}) {
      double sum = 0;
      for (int j = 0; j < points; ++j) sum += rule.weights[j] * std::pow(rule.nodes[j], 2 * k);
      EXPECT_NEAR(sum * (2 * k + 1) / 2, 1, 1e-14) << points << " points, x^" << 2 * k;
    }
    // P_(n-1)^2, of degree 2n - 2, integrates to 2 / (2n - 1).
    double sum = 0;
    for (int j = 0; j < points; ++j) {
      const double x = rule.nodes[j];
      double previous = 1, current = x;
      for (int k = 2; k < points; ++k) {
        const double next = ((2 * k - 1) * x * current - (k - 1) * previous) / k;
        previous = current;
        current = next;
      }
      sum += rule.weights[j] * current * current;
    }
    EXPECT_NEAR(sum * (2 * points - 1) / 2, 1, 1e-13) << points << " points, P_(n-1)^2";
  }
}

TEST(LegendreRule, KeepsTheRecurrencesBitsBelowItsThreshold) {
  const int below = kAsymptoticLegendre - 1;
  EXPECT_EQ(legendreRule(below).nodes, gaussLegendre(below).nodes);
  EXPECT_EQ(legendreRule(below).weights, gaussLegendre(below).weights);
  EXPECT_EQ(legendreRule(kAsymptoticLegendre).weights,
            asymptoticGaussLegendre(kAsymptoticLegendre).weights);
}

}  // namespace
}  // namespace hene
