// The kernel applied without its matrix against what is exact: a Gaussian well
// inside the disc stays a Gaussian through free space, its q growing by the
// distance, on one rule (the symmetric half) and between two, with one field
// or two.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "physical/collins_kernel.h"

namespace hene {
namespace {

constexpr double kLambda = 0.63e-4;  // cm

TEST(CollinsApplied, CarriesAGaussianAsItsQ) {
  const double a = 0.1, w = 0.02, k = 2 * std::numbers::pi / kLambda;
  const std::complex<double> i(0, 1);
  // u = exp(i k r^2 / (2 q)), 1/q = i lambda / (pi w^2): the waist, 5 radii inside the stop.
  const std::complex<double> q = 1.0 / (i * kLambda / (std::numbers::pi * w * w));
  auto gaussian = [&](const RadialRule& rule, std::complex<double> q, std::complex<double> scale) {
    Eigen::VectorXcd u(rule.r.size());
    for (std::size_t j = 0; j < rule.r.size(); ++j)
      u[j] = scale * std::exp(i * k * rule.r[j] * rule.r[j] / (2.0 * q));
    return u;
  };
  const RadialRule in = radialRule(a, 160), other = radialRule(a, 97);
  for (double z : {5.0, 40.0}) {
    Eigen::MatrixXcd fields(160, 2);
    fields.col(0) = scaled(in, gaussian(in, q, 1));
    fields.col(1) = scaled(in, gaussian(in, q, 2.0 * i));
    for (const RadialRule* out : {&in, &other}) {
      const Eigen::MatrixXcd result = collinsApplied(freeSpace(z), in, *out, kLambda, fields);
      for (int f = 0; f < 2; ++f) {
        const Eigen::VectorXcd exact =
            gaussian(*out, q + z, (f == 0 ? 1.0 : 2.0 * i) / (1.0 + z / q));
        const Eigen::VectorXcd field = unscaled(*out, result.col(f));
        EXPECT_LT((field - exact).cwiseAbs().maxCoeff(), 1e-10 * exact.cwiseAbs().maxCoeff())
            << z << " " << out->r.size() << " " << f;
        // Two fields at once are each one alone, to the bit; the fast J0
        // moves them by no more than its own error.
        const Eigen::MatrixXcd alone =
            collinsApplied(freeSpace(z), in, *out, kLambda, fields.col(f));
        EXPECT_TRUE(alone.col(0) == result.col(f)) << z << " " << out->r.size() << " " << f;
        const Eigen::MatrixXcd fast = collinsAppliedFast(freeSpace(z), in, *out, kLambda, fields);
        EXPECT_LT((fast.col(f) - result.col(f)).cwiseAbs().maxCoeff(),
                  1e-12 * result.col(f).cwiseAbs().maxCoeff());
      }
    }
  }
}

}  // namespace
}  // namespace hene
