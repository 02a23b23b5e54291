#pragma once
// The eigenvalue of largest modulus of a complex operator known only by its
// action, and its eigenvector: Arnoldi's method with Krylov–Schur restarts
// (the Schur vectors of the wanted value and the next largest kept), the small
// problems solved by Eigen.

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

// How far below the largest modulus an eigenvalue is still one with it: within
// ofLoss (1 - largest) + absolute (and always within 1e-8 of it, the rounding
// of a lossless mode). Of the eigenvalues in the band the one whose vector
// lies nearest the reference is taken: losses the discretisation cannot tell
// apart are one loss, and the mode nearest the Gaussian is then the same
// whatever its error picks.
struct ModulusBand {
  double ofLoss = 0, absolute = 0;
};

// `start` should lie near the wanted eigenvector (it need not); the residual
// |A x - value x| is brought below `tolerance` |value|. A `warm` start (the
// mode itself, from a coarser discretisation) is tested for convergence on the
// way, after a few Krylov vectors, rather than only on a full space. The band's
// choice is made by `reference` where given, else by the start.
Eigenpair dominantEigenpair(const LinearOperator& apply, const Eigen::VectorXcd& start,
                            double tolerance = 1e-12, bool warm = false, ModulusBand band = {},
                            const Eigen::VectorXcd* reference = nullptr);

// The same from the whole matrix by Eigen's dense solver: for where the wanted
// eigenvalue shares its phase with the next (a mode-degenerate resonator, whose
// modes differ only in their small losses), which Arnoldi separates too slowly.
Eigenpair dominantEigenpair(const Eigen::MatrixXcd& matrix, const Eigen::VectorXcd& start,
                            ModulusBand band = {}, const Eigen::VectorXcd* reference = nullptr);

}  // namespace hene
