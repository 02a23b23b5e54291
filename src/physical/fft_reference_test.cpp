// A second, independent solution of the round trip: the field on a Cartesian
// grid, the tube by the angular spectrum (FFT), the stops as the fraction of
// each pixel inside the bore, the mirrors as phases. Against the Hankel-kernel
// eigenproblem at the stability-edge design with the stops at the mirrors.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>

#include "physical/dominant_eigenpair.h"
#include "physical/resonator_eigenmodes.h"

namespace hene {
namespace {

// TEM00 (order 0) or, kept odd in x, the lowest order-1 mode: the round trip's
// |gamma| on an M x M grid `span` stop radii wide.
double cartesianGamma(double D, double R1, double R2, double L, int order) {
  constexpr int M = 192;
  constexpr double middle = (M - 1) / 2.0;  // the grid's centre, between its two middle cells
  constexpr double span = 6, lambda = 0.63e-4;
  const double a = D / 2, width = span * a, dx = width / M, k = 2 * std::numbers::pi / lambda;
  Eigen::MatrixXcd stop(M, M), rear(M, M), out(M, M), tube(M, M), start(M, M);
  constexpr int sub = 8;
  for (int i = 0; i < M; ++i) {
    for (int j = 0; j < M; ++j) {
      const double x = (i - middle) * dx, y = (j - middle) * dx;
      int inside = 0;
      for (int p = 0; p < sub; ++p)
        for (int q = 0; q < sub; ++q) {
          const double xs = x + ((p + 0.5) / sub - 0.5) * dx, ys = y + ((q + 0.5) / sub - 0.5) * dx;
          inside += xs * xs + ys * ys <= a * a;
        }
      stop(i, j) = double(inside) / (sub * sub);
      const double r2 = x * x + y * y;
      rear(i, j) = std::polar(1.0, -k * r2 / (R1 * 100));
      out(i, j) = std::polar(1.0, -k * r2 / (R2 * 100));
      start(i, j) = (order == 1 ? x : 1.0) * std::exp(-r2 / (a * a));
      // Spatial frequencies beyond half the grid's walk off the bore within the
      // tube; they are cut so that the grid's own checkerboard cannot live.
      const int fi = i < M / 2 ? i : i - M, fj = j < M / 2 ? j : j - M;
      const double fx = fi / width, fy = fj / width;
      tube(i, j) = std::hypot(fi, fj) > M / 4.0
                       ? 0
                       : std::polar(1.0, -std::numbers::pi * lambda * L * (fx * fx + fy * fy));
    }
  }
  Eigen::FFT<double> fft;
  auto transform = [&](Eigen::MatrixXcd& field, bool inverse) {
    Eigen::VectorXcd in(M), result(M);
    for (int i = 0; i < M; ++i) {
      in = field.row(i).transpose();
      inverse ? fft.inv(result, in) : fft.fwd(result, in);
      field.row(i) = result.transpose();
    }
    for (int j = 0; j < M; ++j) {
      in = field.col(j);
      inverse ? fft.inv(result, in) : fft.fwd(result, in);
      field.col(j) = result;
    }
  };
  auto propagate = [&](Eigen::MatrixXcd& field) {
    transform(field, false);
    field = field.cwiseProduct(tube);
    transform(field, true);
  };
  auto roundTrip = [&](const Eigen::VectorXcd& v) {
    Eigen::MatrixXcd field = Eigen::Map<const Eigen::MatrixXcd>(v.data(), M, M);
    propagate(field);
    field = field.cwiseProduct(stop).cwiseProduct(out);
    propagate(field);
    field = field.cwiseProduct(stop).cwiseProduct(rear);
    if (order == 1) {
      const Eigen::MatrixXcd copy = field;
      for (int i = 0; i < M; ++i) field.row(i) = (copy.row(i) - copy.row(M - 1 - i)) / 2.0;
    }
    return Eigen::VectorXcd(Eigen::Map<const Eigen::VectorXcd>(field.data(), Eigen::Index{M} * M));
  };
  const Eigenpair pair = dominantEigenpair(
      roundTrip, Eigen::Map<const Eigen::VectorXcd>(start.data(), Eigen::Index{M} * M), 1e-9);
  EXPECT_TRUE(pair.converged);
  return std::abs(pair.value);
}

TEST(EigenmodesReference, CartesianGridAgreesAtTheStabilityEdge) {
  const double D = 0.114, R1 = 0.4155, R2 = 0.4439, L = 41.37;
  const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, L);
  const double loss00 = -2 * std::log(cartesianGamma(D, R1, R2, L, 0));
  const double loss01 = -2 * std::log(cartesianGamma(D, R1, R2, L, 1));
  EXPECT_NEAR(loss00 / modes.roundTrip00, 1, 0.01);
  EXPECT_NEAR(loss01 / modes.roundTrip01, 1, 0.01);
}

}  // namespace
}  // namespace hene
