// The largest eigenvalue of an operator known by its action, where its
// neighbours crowd it in modulus and phase as a mode-degenerate resonator's do:
// against the known spectrum, the dense solver, and from a start near the mode.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "physical/dominant_eigenpair.h"

namespace hene {
namespace {

// U diag(values) U^H, U unitary from a fixed pseudo-random matrix.
struct Crowded {
  Eigen::MatrixXcd matrix, vectors;
  Eigen::VectorXcd values;
};

Crowded crowded(int size) {
  Eigen::MatrixXcd random(size, size);
  unsigned state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return double(state >> 8) / double(1u << 24) - 0.5;
  };
  for (int i = 0; i < size; ++i)
    for (int j = 0; j < size; ++j) random(i, j) = {next(), next()};
  Crowded result;
  result.vectors = Eigen::HouseholderQR<Eigen::MatrixXcd>(random).householderQ();
  result.values.resize(size);
  // The wanted value, a cluster a hair below it at nearly its phase, and the
  // rest spread around the circle below them.
  result.values[0] = std::polar(0.9999, 0.3);
  for (int i = 1; i < 6; ++i) result.values[i] = std::polar(0.9999 - 0.002 * i, 0.3 + 1e-3 * i);
  for (int i = 6; i < size; ++i)
    result.values[i] = std::polar(0.98 * (1 - double(i) / size), 2 * std::numbers::pi * i / 7.3);
  result.matrix = result.vectors * result.values.asDiagonal() * result.vectors.adjoint();
  return result;
}

TEST(DominantEigenpair, RestartsFindTheLargestOfACrowd) {
  const Crowded c = crowded(200);
  int applied = 0;
  auto apply = [&](const Eigen::VectorXcd& v) {
    ++applied;
    return Eigen::VectorXcd(c.matrix * v);
  };
  const Eigen::VectorXcd start = Eigen::VectorXcd::Ones(200);
  const Eigenpair pair = dominantEigenpair(apply, start);
  ASSERT_TRUE(pair.converged);
  EXPECT_GT(applied, 40);  // more than one Krylov space: the restarts are taken
  EXPECT_LT(std::abs(pair.value - c.values[0]), 1e-12);
  EXPECT_NEAR(std::abs(c.vectors.col(0).dot(pair.vector)), 1, 1e-10);
  const Eigenpair dense = dominantEigenpair(c.matrix, start);
  EXPECT_LT(std::abs(dense.value - pair.value), 1e-12);

  // From near the mode a warm start settles sooner.
  const int cold = applied;
  applied = 0;
  const Eigen::VectorXcd near = c.vectors.col(0) + 1e-6 * start;
  const Eigenpair warm = dominantEigenpair(apply, near, 1e-12, true);
  ASSERT_TRUE(warm.converged);
  EXPECT_LT(applied, cold);
  EXPECT_LT(std::abs(warm.value - c.values[0]), 1e-12);
}

}  // namespace
}  // namespace hene
