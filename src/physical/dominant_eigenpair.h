#pragma once
// The eigenvalue of largest modulus of a complex operator known only by its
// action, and its eigenvector: Arnoldi's method restarted on the Ritz vector,
// the small Hessenberg problems solved by Eigen.

#include <Eigen/Dense>

#include <complex>
#include <functional>

namespace hene {

struct Eigenpair {
  std::complex<double> value;
  Eigen::VectorXcd vector;  // unit norm
  bool converged = false;   // the residual fell below the tolerance
};

using LinearOperator = std::function<Eigen::VectorXcd(const Eigen::VectorXcd&)>;

// `start` should lie near the wanted eigenvector (it need not); the residual
// |A x - value x| is brought below `tolerance` |value|. A `warm` start (the
// mode itself, from a coarser discretisation) is tested for convergence on the
// way, after a few Krylov vectors, rather than only on a full space.
Eigenpair dominantEigenpair(const LinearOperator& apply, const Eigen::VectorXcd& start,
                            double tolerance = 1e-12, bool warm = false);

// The same from the whole matrix by Eigen's dense solver: for where the wanted
// eigenvalue shares its phase with the next (a mode-degenerate resonator, whose
// modes differ only in their small losses), which Arnoldi separates too slowly.
Eigenpair dominantEigenpair(const Eigen::MatrixXcd& matrix, const Eigen::VectorXcd& start);

}  // namespace hene
