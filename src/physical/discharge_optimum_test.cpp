#include "physical/discharge_optimum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "discharge/discharge_search.h"
#include "discharge/gain_coefficient.h"

namespace hene {
namespace {

double gainAt(double D, const DischargeOptimum& o, double p, double delta, double Ir) {
  return gainCoefficientDouble(D, o.p * p, o.delta * delta, o.Ir * Ir);
}

// Every relative derivative x dK/dx / K vanishes at the maximum (central
// differences, whose own error is of order 1e-10 here), and no neighbour
// within 1e-4 relative, along one coordinate or two, has more gain.
TEST(DischargeOptimum, IsAMaximumOfTheGainCoefficient) {
  for (const double D : {0.01, 0.05, 0.1, 0.15, 0.2, 0.3, 0.5, 1.0, 3.0, 20.0}) {
    const DischargeOptimum o = dischargeOptimum(D);
    ASSERT_TRUE(o.found) << D;
    EXPECT_EQ(o.Kmax, gainCoefficientDouble(D, o.p, o.delta, o.Ir));
    constexpr double h = 1e-5;
    const double dp = (gainAt(D, o, 1 + h, 1, 1) - gainAt(D, o, 1 - h, 1, 1)) / (2 * h * o.Kmax);
    const double dd = (gainAt(D, o, 1, 1 + h, 1) - gainAt(D, o, 1, 1 - h, 1)) / (2 * h * o.Kmax);
    const double di = (gainAt(D, o, 1, 1, 1 + h) - gainAt(D, o, 1, 1, 1 - h)) / (2 * h * o.Kmax);
    EXPECT_LT(std::abs(dp), 1e-8) << D;
    EXPECT_LT(std::abs(dd), 1e-8) << D;
    EXPECT_LT(std::abs(di), 1e-8) << D;
    constexpr double e = 1e-4;
    for (const double a : {1 - e, 1.0, 1 + e})
      for (const double b : {1 - e, 1.0, 1 + e})
        for (const double c : {1 - e, 1.0, 1 + e})
          EXPECT_LE(gainAt(D, o, a, b, c), o.Kmax * (1 + 1e-14)) << D << " " << a << b << c;
    EXPECT_GT(o.delta, 0);
    EXPECT_LT(o.delta, 1);
  }
}

// The dialogue's search stops within 1/1000 of a maximum it cannot pass.
TEST(DischargeOptimum, HasAtLeastTheGainTheDialoguesSearchFinds) {
  for (const float D : {0.1f, 0.15f, 0.2f, 0.3f, 0.5f, 1.0f}) {
    PassObserver quiet;
    const SearchResult search = searchDischarge(D, startPoint(D), SearchSteps{}, quiet);
    ASSERT_EQ(search.end, SearchEnd::Converged) << D;
    const DischargeOptimum o = dischargeOptimum(D);
    EXPECT_GE(o.Kmax, double(search.Kmax)) << D;
    EXPECT_LT(o.Kmax, double(search.Kmax) * 1.01) << D;
  }
}

// p, Ir and Kmax along D: no step, where the dialogue's search steps by its
// grid. Third differences at a step of 0.0005 cm stay at the size of a smooth
// function's (Kmax about 1/D^2: 3e-7 of the value); a step of the search's
// 1/1000 would be thousands of times that.
TEST(DischargeOptimum, IsSmoothAlongTheBore) {
  std::vector<DischargeOptimum> along;
  for (int i = 0; i <= 40; ++i) along.push_back(dischargeOptimum(0.17 + 0.0005 * i));
  for (std::size_t i = 3; i < along.size(); ++i) {
    auto third = [&](double DischargeOptimum::*field) {
      return std::abs(along[i].*field - 3 * (along[i - 1].*field) + 3 * (along[i - 2].*field) -
                      along[i - 3].*field) /
             along[i].*field;
    };
    EXPECT_LT(third(&DischargeOptimum::Kmax), 2e-6) << i;
    EXPECT_LT(third(&DischargeOptimum::p), 2e-6) << i;
    EXPECT_LT(third(&DischargeOptimum::Ir), 2e-6) << i;
    EXPECT_LT(third(&DischargeOptimum::delta), 2e-6) << i;
  }
}

TEST(DischargeOptimum, NoBoreNoOptimum) {
  for (const double D : {0.0, -0.2, std::nan("")}) EXPECT_FALSE(dischargeOptimum(D).found) << D;
}

}  // namespace
}  // namespace hene
