#include "physical/dominant_eigenpair.h"

#include <algorithm>
#include <cmath>

namespace hene {

namespace {

// The eigenvalue of largest modulus; where several lie within the band of it
// (a wide stop leaves the lowest modes all lossless in double; near a confocal
// resonator the modes of one order differ in loss by less than the short
// gap's method can tell), the one whose vector (basis times the small problem's) lies nearest
// the reference.
Eigen::Index largestNearest(const Eigen::ComplexEigenSolver<Eigen::MatrixXcd>& solver,
                            const Eigen::MatrixXcd& basis, const Eigen::VectorXcd& reference,
                            const ModulusBand& band) {
  const Eigen::Index count = solver.eigenvalues().size();
  double largest = 0;
  for (Eigen::Index i = 0; i < count; ++i)
    largest = std::max(largest, std::abs(solver.eigenvalues()[i]));
  const double width =
      std::max(1e-8 * largest, band.ofLoss * std::max(1 - largest, 0.0) + band.absolute);
  Eigen::Index chosen = 0;
  double overlap = -1;
  for (Eigen::Index i = 0; i < count; ++i) {
    if (std::abs(solver.eigenvalues()[i]) < largest - width) continue;
    const double near = std::abs(reference.dot(basis * solver.eigenvectors().col(i).normalized()));
    if (near > overlap) {
      overlap = near;
      chosen = i;
    }
  }
  return chosen;
}

}  // namespace

Eigenpair dominantEigenpair(const LinearOperator& apply, const Eigen::VectorXcd& start,
                            double tolerance, bool warm, ModulusBand band,
                            const Eigen::VectorXcd* reference) {
  const Eigen::Index size = start.size();
  // Enough Krylov vectors to tell apart the many eigenvalues of nearly the same
  // modulus a low-loss resonator has (they differ in phase); the whole space
  // when it is small, which then gives the answer in one pass.
  const Eigen::Index dimension = std::min<Eigen::Index>(size, 40);
  Eigenpair best;
  const Eigen::VectorXcd first = start.normalized();
  const Eigen::VectorXcd nearest = reference ? reference->normalized() : first;
  Eigen::VectorXcd x = first;
  // The Ritz pair of the first `steps` vectors; true once it is good enough.
  auto ritz = [&](const Eigen::MatrixXcd& basis, const Eigen::MatrixXcd& hessenberg,
                  Eigen::Index steps, bool whole) {
    Eigen::ComplexEigenSolver<Eigen::MatrixXcd> solver(hessenberg.topLeftCorner(steps, steps));
    const Eigen::Index chosen = largestNearest(solver, basis.leftCols(steps), nearest, band);
    const Eigen::VectorXcd y = solver.eigenvectors().col(chosen).normalized();
    best.value = solver.eigenvalues()[chosen];
    best.vector = (basis.leftCols(steps) * y).normalized();
    const double residual = whole ? 0 : std::abs(hessenberg(steps, steps - 1) * y[steps - 1]);
    best.converged = residual <= tolerance * std::abs(best.value);
    return best.converged;
  };
  for (int restart = 0; restart < 20; ++restart) {
    Eigen::MatrixXcd basis(size, dimension + 1);
    Eigen::MatrixXcd hessenberg = Eigen::MatrixXcd::Zero(dimension + 1, dimension);
    basis.col(0) = x;
    Eigen::Index steps = dimension;
    bool whole = false;
    for (Eigen::Index j = 0; j < dimension; ++j) {
      Eigen::VectorXcd w = apply(basis.col(j));
      const double norm = w.norm();
      // Classical Gram–Schmidt twice: orthogonal to the last bits.
      for (int pass = 0; pass < 2; ++pass) {
        const Eigen::VectorXcd projection = basis.leftCols(j + 1).adjoint() * w;
        w -= basis.leftCols(j + 1) * projection;
        hessenberg.col(j).head(j + 1) += projection;
      }
      const double remaining = w.norm();
      hessenberg(j + 1, j) = remaining;
      if (remaining <= 1e-14 * norm) {  // an invariant subspace: its eigenvalues are exact
        steps = j + 1;
        whole = true;
        break;
      }
      basis.col(j + 1) = w / remaining;
      // A start from the same mode on fewer nodes is most of the way there:
      // a few vectors may already hold it.
      const Eigen::Index done = j + 1;
      if (warm && done < dimension && (done == 4 || done == 8 || done % 16 == 0) &&
          ritz(basis, hessenberg, done, false))
        return best;
    }
    if (ritz(basis, hessenberg, steps, whole || steps < dimension)) return best;
    x = best.vector;
  }
  return best;
}

Eigenpair dominantEigenpair(const Eigen::MatrixXcd& matrix, const Eigen::VectorXcd& start,
                            ModulusBand band, const Eigen::VectorXcd* reference) {
  const Eigen::ComplexEigenSolver<Eigen::MatrixXcd> solver(matrix);
  const Eigen::MatrixXcd identity = Eigen::MatrixXcd::Identity(matrix.rows(), matrix.cols());
  const Eigen::Index chosen =
      largestNearest(solver, identity, (reference ? *reference : start).normalized(), band);
  return {solver.eigenvalues()[chosen], solver.eigenvectors().col(chosen).normalized(),
          solver.info() == Eigen::Success};
}

}  // namespace hene
