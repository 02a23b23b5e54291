// A second, independent solution of the round trip: the field on a Cartesian
// grid, the tube and the gaps by the angular spectrum (FFT), the stops as the
// fraction of each pixel inside the bore, the mirrors as phases. Against the
// Hankel-kernel eigenproblem at the stability edge with the stops at the
// mirrors, at the dialogue's jump example, and along a line of near-confocal
// designs with short gaps.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <unsupported/Eigen/FFT>
#include <vector>

#include "physical/dominant_eigenpair.h"
#include "physical/resonator_eigenmodes.h"
#include "physical/round_trip.h"

namespace hene {
namespace {

struct CartesianMode {
  double gamma = 0;                      // |gamma| of the round trip
  double radiusRear = 0, radiusOut = 0;  // cm, 1/e^2 as it leaves each stop into the tube
};

// TEM00 (order 0, the field kept symmetric under the square's eight symmetries)
// or, kept odd in x and even in y, the lowest order-1 mode, on an M x M grid six
// stop radii wide.
CartesianMode cartesianMode(double D, double R1, double R2, double L, double Lr, int order, int M) {
  const double middle = (M - 1) / 2.0;  // the grid's centre, between its two middle cells
  constexpr double span = 6, lambda = 0.63e-4;
  const double a = D / 2, width = span * a, dx = width / M, k = 2 * std::numbers::pi / lambda;
  const double gap = (Lr - L) / 2;
  Eigen::MatrixXcd stop(M, M), rear(M, M), out(M, M), tube(M, M), short_(M, M), start(M, M);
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
      rear(i, j) = R1 > 500 ? 1.0 : std::polar(1.0, -k * r2 / (R1 * 100));
      out(i, j) = R2 > 500 ? 1.0 : std::polar(1.0, -k * r2 / (R2 * 100));
      start(i, j) = (order == 1 ? x : 1.0) * std::exp(-r2 / (a * a));
      const int fi = i < M / 2 ? i : i - M, fj = j < M / 2 ? j : j - M;
      const double fx = fi / width, fy = fj / width, f2 = fx * fx + fy * fy;
      // A spatial frequency that walks more than 2a along the tube leaves the
      // bore wherever it started; one that walks beyond the grid's periodic
      // image of the bore would come back into it. Both are cut, as is the
      // unpaired Nyquist row, so the grid's own checkerboard cannot live.
      const bool nyquist = fi == -M / 2 || fj == -M / 2;
      const double walk = lambda * L * std::sqrt(f2);
      tube(i, j) = nyquist || walk > width - 2 * a
                       ? 0
                       : std::polar(1.0, -std::numbers::pi * lambda * L * f2);
      short_(i, j) = nyquist ? 0 : std::polar(1.0, -std::numbers::pi * lambda * gap * f2);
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
  auto propagate = [&](Eigen::MatrixXcd& field, const Eigen::MatrixXcd& kernel) {
    transform(field, false);
    field = field.cwiseProduct(kernel);
    transform(field, true);
  };
  // Into a stop from the tube and back out of it: through the gap to the mirror
  // and back, crossing the stop again, or the stop at the mirror itself.
  auto end = [&](Eigen::MatrixXcd& field, const Eigen::MatrixXcd& mirror) {
    field = field.cwiseProduct(stop);
    if (gap > 0) {
      propagate(field, short_);
      field = field.cwiseProduct(mirror);
      propagate(field, short_);
      field = field.cwiseProduct(stop);
    } else {
      field = field.cwiseProduct(mirror);
    }
  };
  auto symmetric = [&](Eigen::MatrixXcd& field) {
    const Eigen::MatrixXcd c = field;
    const int n = M - 1;
    for (int i = 0; i < M; ++i)
      for (int j = 0; j < M; ++j)
        field(i, j) = order == 0 ? (c(i, j) + c(n - i, j) + c(i, n - j) + c(n - i, n - j) +
                                    c(j, i) + c(n - j, i) + c(j, n - i) + c(n - j, n - i)) /
                                       8.0
                                 : (c(i, j) - c(n - i, j) + c(i, n - j) - c(n - i, n - j)) / 4.0;
  };
  auto roundTrip = [&](const Eigen::VectorXcd& v) {
    Eigen::MatrixXcd field = Eigen::Map<const Eigen::MatrixXcd>(v.data(), M, M);
    propagate(field, tube);
    end(field, out);
    propagate(field, tube);
    end(field, rear);
    symmetric(field);
    return Eigen::VectorXcd(Eigen::Map<const Eigen::VectorXcd>(field.data(), Eigen::Index{M} * M));
  };
  const Eigenpair pair = dominantEigenpair(
      roundTrip, Eigen::Map<const Eigen::VectorXcd>(start.data(), Eigen::Index{M} * M), 1e-10);
  EXPECT_TRUE(pair.converged);
  // The 1/e^2 radius along x, the intensity the mean of the two middle rows'.
  auto radius = [&](const Eigen::MatrixXcd& field) {
    std::vector<double> I;
    for (int i = M / 2; i < M; ++i)
      I.push_back((std::norm(field(i, M / 2)) + std::norm(field(i, M / 2 - 1))) / 2);
    std::size_t peak = 0;
    for (std::size_t i = 0; order == 1 && i < I.size(); ++i)
      if (I[i] > I[peak]) peak = i;
    const double level = I[peak] * std::exp(-2.0);
    for (std::size_t i = peak; i + 1 < I.size(); ++i)
      if (I[i + 1] < level)
        return (double(i) + double(M) / 2 - middle + (I[i] - level) / (I[i] - I[i + 1])) * dx;
    return a;
  };
  const Eigen::MatrixXcd leavingRear = Eigen::Map<const Eigen::MatrixXcd>(pair.vector.data(), M, M);
  Eigen::MatrixXcd leavingOut = leavingRear;
  propagate(leavingOut, tube);
  end(leavingOut, out);
  return {std::abs(pair.value), radius(leavingRear), radius(leavingOut)};
}

TEST(EigenmodesReference, CartesianGridAgreesAtTheStabilityEdge) {
  const double D = 0.114, R1 = 0.4155, R2 = 0.4439, L = 41.37;
  const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, L);
  const double loss00 = -2 * std::log(cartesianMode(D, R1, R2, L, L, 0, 192).gamma);
  const double loss01 = -2 * std::log(cartesianMode(D, R1, R2, L, L, 1, 192).gamma);
  EXPECT_NEAR(loss00 / modes.roundTrip00, 1, 0.01);
  EXPECT_NEAR(loss01 / modes.roundTrip01, 1, 0.01);
}

// The dialogue's jump example, its gaps 5 cm: both modes' losses and TEM00's
// radii at the stops, the grid's pixels good to about 1 % at this size.
TEST(EigenmodesReference, CartesianGridAgreesAtTheJumpExample) {
  const double D = 0.2, R1 = 6.5, R2 = 9.7, L = 50, Lr = 60;
  const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, Lr);
  ASSERT_TRUE(modes.converged);
  const CartesianMode mode00 = cartesianMode(D, R1, R2, L, Lr, 0, 256);
  const CartesianMode mode01 = cartesianMode(D, R1, R2, L, Lr, 1, 256);
  EXPECT_NEAR(-2 * std::log(mode00.gamma) / modes.roundTrip00, 1, 0.01);
  EXPECT_NEAR(-2 * std::log(mode01.gamma) / modes.roundTrip01, 1, 0.01);
  EXPECT_NEAR(mode00.radiusRear / modes.radiusRear, 1, 0.03);
  EXPECT_NEAR(mode00.radiusOut / modes.radiusOut, 1, 0.03);
}

// Near a confocal resonator with short gaps the modes of order 0 lose 1e-9 to
// 1e-4 a pass. The grid's dominant mode is the Gaussian-like one (as the direct
// kernel's on 2300 nodes, 2e-9 to 5e-7 a pass): the model's must be it too, its
// loss within 10 % and 3e-6 of the grid's (the grid's own error at these
// losses is 12 %), not a narrower mode of mixed radial order 100-700 times
// lossier.
TEST(EigenmodesReference, NearConfocalFundamentalIsTheGridsMode) {
  const double D = 0.34542555, R2 = 1.8078654, L = 180, Lr = 180.8077;
  for (double R1 : {1.8075, 1.8077, 1.80786}) {
    const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, Lr);
    ASSERT_TRUE(modes.converged) << R1;
    const CartesianMode grid = cartesianMode(D, R1, R2, L, Lr, 0, 192);
    EXPECT_NEAR(modes.radiusRear / grid.radiusRear, 1, 0.03) << R1;
    EXPECT_NEAR(modes.radiusOut / grid.radiusOut, 1, 0.03) << R1;
    const double gridLoss = 1 - grid.gamma;
    EXPECT_LT(gridLoss, 1e-6) << R1;
    EXPECT_NEAR(modes.passLoss00, gridLoss, 0.1 * gridLoss + 3e-6) << R1;
  }
}

}  // namespace
}  // namespace hene
