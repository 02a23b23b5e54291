#include "physical/dominant_eigenpair.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace hene {

namespace {

// The Krylov space's size, how many of its Schur vectors a restart keeps, and
// how many restarts are tried.
constexpr Eigen::Index kKrylovVectors = 40;
constexpr Eigen::Index kKeptVectors = 16;
// After a restart the Ritz pair is tried each time this many vectors are added.
constexpr Eigen::Index kCheckEvery = 8;
constexpr int kRestarts = 20;

// The eigenvector of the upper-triangular T for its k-th value, by back
// substitution (a zero divisor taken as the rounding of T's norm), times U.
Eigen::VectorXcd schurVector(const Eigen::ComplexSchur<Eigen::MatrixXcd>& schur, Eigen::Index k) {
  const Eigen::MatrixXcd& T = schur.matrixT();
  const double smallest = std::numeric_limits<double>::epsilon() * T.norm();
  Eigen::VectorXcd x = Eigen::VectorXcd::Zero(k + 1);
  x[k] = 1;
  for (Eigen::Index i = k - 1; i >= 0; --i) {
    std::complex<double> sum = 0;
    for (Eigen::Index j = i + 1; j <= k; ++j) sum += T(i, j) * x[j];
    std::complex<double> divisor = T(i, i) - T(k, k);
    if (divisor == 0.0) divisor = smallest;
    x[i] = -sum / divisor;
  }
  return (schur.matrixU().leftCols(k + 1) * x).normalized();
}

// The eigenvalue of largest modulus; where several lie within the band of it
// (a wide stop leaves the lowest modes all lossless in double; near a confocal
// resonator the modes of one order differ in loss by less than the short
// gap's method can tell), the one whose vector (basis times the small
// problem's) lies nearest the reference. `vector(i)` is the small problem's i-th.
template <typename Vector>
Eigen::Index largestNearest(const Eigen::VectorXcd& values, const Vector& vector,
                            const Eigen::MatrixXcd& basis, const Eigen::VectorXcd& reference,
                            const ModulusBand& band) {
  const Eigen::Index count = values.size();
  double largest = 0;
  for (Eigen::Index i = 0; i < count; ++i) largest = std::max(largest, std::abs(values[i]));
  const double width =
      std::max(1e-8 * largest, band.ofLoss * std::max(1 - largest, 0.0) + band.absolute);
  Eigen::Index chosen = 0;
  double overlap = -1;
  for (Eigen::Index i = 0; i < count; ++i) {
    if (std::abs(values[i]) < largest - width) continue;
    const double near = std::abs(reference.dot(basis * vector(i)));
    if (near > overlap) {
      overlap = near;
      chosen = i;
    }
  }
  return chosen;
}

Eigen::Index largestNearest(const Eigen::ComplexEigenSolver<Eigen::MatrixXcd>& solver,
                            const Eigen::MatrixXcd& basis, const Eigen::VectorXcd& reference,
                            const ModulusBand& band) {
  return largestNearest(
      solver.eigenvalues(),
      [&](Eigen::Index i) { return Eigen::VectorXcd(solver.eigenvectors().col(i).normalized()); },
      basis, reference, band);
}

Eigen::Index largestNearest(const Eigen::ComplexSchur<Eigen::MatrixXcd>& schur,
                            const Eigen::MatrixXcd& basis, const Eigen::VectorXcd& reference,
                            const ModulusBand& band) {
  return largestNearest(
      Eigen::VectorXcd(schur.matrixT().diagonal()),
      [&](Eigen::Index i) { return schurVector(schur, i); }, basis, reference, band);
}

// The Givens rotation [c s; -conj(s) c] that takes (f, g) to (r, 0).
struct Rotation {
  double c;
  std::complex<double> s;
};
Rotation rotation(std::complex<double> f, std::complex<double> g) {
  if (g == 0.0) return {1, 0};
  if (f == 0.0) return {0, std::conj(g) / std::abs(g)};
  const double absF = std::abs(f), norm = std::hypot(absF, std::abs(g));
  return {absF / norm, f / absF * std::conj(g) / norm};
}

// Swaps the diagonal entries k and k + 1 of the upper-triangular T by a
// rotation, Q T Q^H unchanged.
void swapAdjacent(Eigen::MatrixXcd& T, Eigen::MatrixXcd& Q, Eigen::Index k) {
  const Eigen::Index n = T.rows();
  const std::complex<double> t11 = T(k, k), t22 = T(k + 1, k + 1);
  const Rotation g = rotation(T(k, k + 1), t22 - t11);
  for (Eigen::Index j = k + 2; j < n; ++j) {
    const std::complex<double> x = T(k, j), y = T(k + 1, j);
    T(k, j) = g.c * x + g.s * y;
    T(k + 1, j) = g.c * y - std::conj(g.s) * x;
  }
  auto columns = [&](Eigen::MatrixXcd& M, Eigen::Index rows) {
    for (Eigen::Index i = 0; i < rows; ++i) {
      const std::complex<double> x = M(i, k), y = M(i, k + 1);
      M(i, k) = g.c * x + std::conj(g.s) * y;
      M(i, k + 1) = g.c * y - g.s * x;
    }
  };
  columns(T, k);
  columns(Q, Q.rows());
  T(k, k) = t22;
  T(k + 1, k + 1) = t11;
}

}  // namespace

Eigenpair dominantEigenpair(const LinearOperator& apply, const Eigen::VectorXcd& start,
                            double tolerance, bool warm, ModulusBand band,
                            const Eigen::VectorXcd* reference) {
  const Eigen::Index size = start.size();
  // Enough Krylov vectors to tell apart the many eigenvalues of nearly the same
  // modulus a low-loss resonator has (they differ in phase); the whole space
  // when it is small, which then gives the answer in one pass.
  const Eigen::Index dimension = std::min<Eigen::Index>(size, kKrylovVectors);
  const Eigen::Index keep = std::min<Eigen::Index>(kKeptVectors, dimension - 1);
  Eigenpair best;
  const Eigen::VectorXcd nearest = reference ? reference->normalized() : start.normalized();
  // A V = V H + v e^T with H's last row the residual's: Hessenberg on the
  // first pass, after a restart the kept Schur block and its residual row.
  Eigen::MatrixXcd basis(size, dimension + 1);
  Eigen::MatrixXcd hessenberg = Eigen::MatrixXcd::Zero(dimension + 1, dimension);
  basis.col(0) = start.normalized();
  // The Ritz pair of the first `steps` vectors from the small problem's Schur
  // form, which a restart then reuses; true once it is good enough.
  Eigen::ComplexSchur<Eigen::MatrixXcd> schur(dimension);
  Eigen::Index chosen = 0;
  auto ritz = [&](Eigen::Index steps, bool whole) {
    schur.compute(hessenberg.topLeftCorner(steps, steps));
    chosen = largestNearest(schur, basis.leftCols(steps), nearest, band);
    const Eigen::VectorXcd y = schurVector(schur, chosen);
    best.value = schur.matrixT()(chosen, chosen);
    best.vector = (basis.leftCols(steps) * y).normalized();
    const double residual = whole ? 0 : std::abs((hessenberg.row(steps).head(steps) * y).value());
    best.converged = residual <= tolerance * std::abs(best.value);
    return best.converged;
  };
  Eigen::Index kept = 0;
  for (int restart = 0; restart < kRestarts; ++restart) {
    Eigen::Index steps = dimension;
    bool whole = false;
    for (Eigen::Index j = kept; j < dimension; ++j) {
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
      // a few vectors may already hold it; after a restart the kept vectors
      // usually do, once a few more are added.
      const Eigen::Index done = j + 1;
      const bool check = restart == 0 ? warm && (done == 4 || done == 8 || done % 16 == 0)
                                      : (done - kept) % kCheckEvery == 0;
      if (check && done < dimension && ritz(done, false)) return best;
    }
    if (ritz(steps, whole || steps < dimension)) return best;
    if (restart + 1 == kRestarts) break;
    // Krylov–Schur: the Schur form of H with the chosen value and the largest
    // of the rest in front, the space of those kept and the rest let go.
    Eigen::MatrixXcd T = schur.matrixT(), Q = schur.matrixU();
    // The order the Schur values are wanted in: the chosen one, then by modulus.
    const Eigen::VectorXcd values = T.diagonal();
    std::vector<Eigen::Index> wanted(dimension);
    for (Eigen::Index i = 0; i < dimension; ++i) wanted[i] = i;
    std::stable_sort(wanted.begin(), wanted.end(), [&](Eigen::Index a, Eigen::Index b) {
      if ((a == chosen) != (b == chosen)) return a == chosen;
      return std::abs(values[a]) > std::abs(values[b]);
    });
    // Each kept value bubbled up to its place; `held` says which value is where.
    std::vector<Eigen::Index> held(dimension);
    for (Eigen::Index i = 0; i < dimension; ++i) held[i] = i;
    for (Eigen::Index place = 0; place < keep; ++place) {
      Eigen::Index from = place;
      while (held[from] != wanted[place]) ++from;
      for (; from > place; --from) {
        swapAdjacent(T, Q, from - 1);
        std::swap(held[from - 1], held[from]);
      }
    }
    const Eigen::RowVectorXcd residualRow =
        hessenberg.row(dimension).head(dimension) * Q.leftCols(keep);
    const Eigen::MatrixXcd keptBasis = basis.leftCols(dimension) * Q.leftCols(keep);
    const Eigen::VectorXcd next = basis.col(dimension);
    hessenberg.setZero();
    hessenberg.topLeftCorner(keep, keep) =
        T.topLeftCorner(keep, keep).triangularView<Eigen::Upper>();
    hessenberg.row(keep).head(keep) = residualRow;
    basis.leftCols(keep) = keptBasis;
    basis.col(keep) = next;
    kept = keep;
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
