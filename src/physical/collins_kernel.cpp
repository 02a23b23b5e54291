/*
 * Builds the Collins kernel of an ABCD system between two radial rules in three forms: real Bessel
 * cores between diagonal phases, full matrices multiplied out from those, or a direct order-0
 * application to samples that stores no matrix. Rules come from radialRule, which maps a cached
 * reference rule onto the disc; that cache is shared by all callers and guarded by a mutex.
 * Samples go in and come out carrying sqrt(w r), so a plain field passes through scaled first and
 * unscaled last. Handing the very same rule object in as both sides lets the loops evaluate just
 * half of the symmetric Bessel core.
 */
#include "physical/collins_kernel.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <type_traits>
#include <vector>

#include "converged/gauss_legendre.h"
#include "physical/bessel_table.h"
#include "physical/legendre_rule.h"

namespace hene {

// The 2x2 matrix product with `later` on the left, so the order of the operands matters: mirror(R)
// * freeSpace(L) gives {1, L, -2/R, 1 - 2L/R}.
Abcd operator*(const Abcd& later, const Abcd& earlier) {
  return {later.A * earlier.A + later.B * earlier.C, later.A * earlier.B + later.B * earlier.D,
          later.C * earlier.A + later.D * earlier.C, later.C * earlier.B + later.D * earlier.D};
}

// A length of 0 leaves B = 0, which the kernels below cannot take because they divide by B.
Abcd freeSpace(double length) { return {1, length, 0, 1}; }

// A mirror alone has B = 0, so it has to be combined with a distance before a kernel is built from
// it. A radius of 200 gives C = -0.01.
Abcd mirror(double radius) { return {1, 0, std::isinf(radius) ? 0.0 : -2 / radius, 1}; }

namespace {

// The rules on [-1, 1] with their barycentric weights, built once per size.
struct ReferenceRule {
  std::vector<double> x, w, barycentric;
};

// The reference handed out stays valid after the lock is released: std::map does not move its
// elements on insertion, and nothing here erases them. The lock is held through the construction,
// so threads asking for one size build it once.
const ReferenceRule& referenceRule(int points) {
  static std::mutex mutex;
  static std::map<int, ReferenceRule> rules;
  const std::lock_guard<std::mutex> lock(mutex);
  auto found = rules.find(points);
  if (found != rules.end()) return found->second;
  const GaussLegendre rule = legendreRule(points);
  ReferenceRule reference{rule.nodes, rule.weights, std::vector<double>(points)};
  // The barycentric weights of Legendre points: (-1)^j sqrt((1 - x^2) w).
  for (int j = 0; j < points; ++j) {
    const double x = rule.nodes[j];
    // The alternating sign relies on the nodes being in order along the interval. A factor common
    // to all the weights is left out, since it cancels in interpolate's quotient.
    reference.barycentric[j] = (j % 2 ? -1 : 1) * std::sqrt((1 - x * x) * rule.weights[j]);
  }
  return rules.emplace(points, std::move(reference)).first->second;
}

}  // namespace

RadialRule radialRule(double radius, int points) {
  const ReferenceRule& reference = referenceRule(points);
  // The barycentric weights are copied unchanged: stretching the interval multiplies them all by
  // one factor, which cancels too.
  RadialRule rule{radius, std::vector<double>(points), std::vector<double>(points),
                  reference.barycentric};
  for (int j = 0; j < points; ++j) {
    // Maps [-1, 1] onto [0, radius]: with radius 0.1 the node 0 lands at 0.05. The weights shrink
    // by the same radius / 2.
    rule.r[j] = radius * (reference.x[j] + 1) / 2;
    rule.w[j] = radius * reference.w[j] / 2;
  }
  return rule;
}

// The barycentric quotient costs one pass over the nodes per evaluation, with no coefficients to
// solve for.
std::complex<double> interpolate(const RadialRule& rule, const Eigen::VectorXcd& values, double r) {
  std::complex<double> numerator = 0;
  double denominator = 0;
  for (std::size_t j = 0; j < rule.r.size(); ++j) {
    const double difference = r - rule.r[j];
    // Exactly on a node the term would divide by zero, so the sample itself is returned.
    if (difference == 0) return values[j];
    const double term = rule.barycentric[j] / difference;
    numerator += term * values[j];
    denominator += term;
  }
  return numerator / denominator;
}

KernelFactors collinsFactors(const Abcd& system, const RadialRule& in, const RadialRule& out,
                             double lambda, bool withOrder1) {
  const int rows = static_cast<int>(out.r.size()), columns = static_cast<int>(in.r.size());
  const double k = 2 * std::numbers::pi / lambda;
  const double scale = k / system.B;  // the Bessel functions' argument over r1 r2
  const std::complex<double> i(0, 1);
  // (k / iB) from the Collins integral; (-i)^m from the angular integral.
  const std::complex<double> front0 = scale / i, front1 = front0 * -i;
  // The quadratic phases, out and in, with the sqrt(w r) scaling folded in.
  auto phases = [&](const RadialRule& rule, double coefficient) {
    Eigen::VectorXcd phase(rule.r.size());
    for (std::size_t j = 0; j < rule.r.size(); ++j) {
      const double r = rule.r[j];
      // The input side's sqrt(w r) times the one already in the samples makes the full quadrature
      // weight w r; the output side's leaves the result scaled for the next kernel.
      phase[j] = std::polar(std::sqrt(rule.w[j] * r), coefficient * r * r * k / (2 * system.B));
    }
    return phase;
  };
  const Eigen::VectorXcd outPhase = phases(out, system.D);
  KernelFactors factors;
  // A goes with the input radius and D with the output radius; exchanging them is harmless only
  // when A = D.
  factors.right = phases(in, system.A);
  factors.left0 = front0 * outPhase;
  factors.core0.resize(rows, columns);
  if (withOrder1) {
    factors.left1 = front1 * outPhase;
    factors.core1.resize(rows, columns);
  }
  // Compares addresses, not contents: equal rules held in two objects take the full rectangle,
  // which costs more but gives the same kernel to rounding.
  const bool same = &in == &out;
  for (int row = 0; row < rows; ++row) {
    // On one rule, 160 nodes need 12880 Bessel evaluations rather than 25600; the mirrored writes
    // below fill the other triangle.
    for (int column = same ? row : 0; column < columns; ++column) {
      const double x = scale * out.r[row] * in.r[column];
      // J1 is odd, J0 even: a negative B only turns J1's sign.
      const BesselPair bessel = tabulatedBessel(std::fabs(x));
      const double j1 = x < 0 ? -bessel.j1 : bessel.j1;
      factors.core0(row, column) = bessel.j0;
      if (same) factors.core0(column, row) = bessel.j0;
      if (withOrder1) {
        factors.core1(row, column) = j1;
        if (same) factors.core1(column, row) = j1;
      }
    }
  }
  return factors;
}

OrderMatrices collinsMatrices(const Abcd& system, const RadialRule& in, const RadialRule& out,
                              double lambda, bool withOrder1) {
  const KernelFactors factors = collinsFactors(system, in, out, lambda, withOrder1);
  OrderMatrices matrices;
  // Entry (i, j) is left0[i] * core0(i, j) * right[j]; the core is cast because the diagonals are
  // complex.
  matrices.order0 = factors.left0.asDiagonal() * factors.core0.cast<std::complex<double>>() *
                    factors.right.asDiagonal();
  if (withOrder1)
    matrices.order1 = factors.left1.asDiagonal() * factors.core1.cast<std::complex<double>>() *
                      factors.right.asDiagonal();
  return matrices;
}

namespace {

// A complex number's two parts as one register's two lanes: each lane's
// products and sums are those of std::complex, in the same order.
using Pair = double __attribute__((vector_size(16)));

// The sums of applied() for two fields, a row's J0 first and then its two
// loops over the columns on pairs: the same operations on each part in the
// same order as the one-field loop, so the same bits.
template <class Bessel>
void accumulatePairs(const Bessel& bessel0, double scale, const RadialRule& in,
                     const RadialRule& out, bool same,
                     const std::vector<std::complex<double>>& weighted,
                     std::vector<std::complex<double>>& sums) {
  const int rows = static_cast<int>(out.r.size()), columns = static_cast<int>(in.r.size());
  // Both buffers hold two fields per node, field f of node n at 2n + f. `to` starts at zero, as
  // the mirrored additions need.
  std::vector<Pair> from(weighted.size()), to(sums.size());
  for (std::size_t j = 0; j < weighted.size(); ++j)
    from[j] = Pair{weighted[j].real(), weighted[j].imag()};
  std::vector<double> row(static_cast<std::size_t>(columns));
  for (int i = 0; i < rows; ++i) {
    const double x = scale * out.r[i];
    const int first = same ? i : 0;
    // Entries of `row` before `first` are left over from earlier rows and are not read.
    bessel0.row(x, in.r.data(), first, columns, row.data());
    // Starts from the stored sums rather than zero, because on one rule the earlier rows have
    // already added their mirrored share here.
    Pair sum0 = to[2 * std::size_t(i)], sum1 = to[2 * std::size_t(i) + 1];
    for (int column = first; column < columns; ++column) {
      const Pair bessel = Pair{row[column], row[column]};
      sum0 += bessel * from[2 * std::size_t(column)];
      sum1 += bessel * from[2 * std::size_t(column) + 1];
    }
    to[2 * std::size_t(i)] = sum0;
    to[2 * std::size_t(i) + 1] = sum1;
    if (!same) continue;
    const Pair back0 = from[2 * std::size_t(i)], back1 = from[2 * std::size_t(i) + 1];
    // Starting at i + 1 keeps the diagonal from counting twice. With three nodes, row 0 adds to
    // the sums of nodes 1 and 2, and row 1 to that of node 2.
    for (int column = i + 1; column < columns; ++column) {
      const Pair bessel = Pair{row[column], row[column]};
      to[2 * std::size_t(column)] += bessel * back0;
      to[2 * std::size_t(column) + 1] += bessel * back1;
    }
  }
  for (std::size_t j = 0; j < sums.size(); ++j) sums[j] = {to[j][0], to[j][1]};
}

// Works in three stages: the input phase on the samples, the real Bessel sums, then the output
// phase with the front factor. `samples` needs one row per node of `in`.
template <class Bessel>
Eigen::MatrixXcd applied(const Bessel& bessel0, const Abcd& system, const RadialRule& in,
                         const RadialRule& out, double lambda, const Eigen::MatrixXcd& samples) {
  const int rows = static_cast<int>(out.r.size()), columns = static_cast<int>(in.r.size());
  const int fields = static_cast<int>(samples.cols());
  const double k = 2 * std::numbers::pi / lambda;
  const double scale = std::fabs(k / system.B);  // J0 is even
  // B keeps its sign here and in the phases, though the Bessel argument drops it.
  const std::complex<double> front = k / system.B / std::complex<double>(0, 1);
  // The input side's phase and scaling on the samples, field by field in
  // contiguous rows of `weighted` (node-major) for the inner loop.
  std::vector<std::complex<double>> weighted(static_cast<std::size_t>(columns) * fields);
  for (int j = 0; j < columns; ++j) {
    const double r = in.r[j];
    const std::complex<double> phase =
        std::polar(std::sqrt(in.w[j] * r), system.A * r * r * k / (2 * system.B));
    // With three fields, field 1 of node 2 sits at 2 * 3 + 1 = 7.
    for (int f = 0; f < fields; ++f) weighted[j * fields + f] = phase * samples(j, f);
  }
  std::vector<std::complex<double>> sums(static_cast<std::size_t>(rows) * fields);
  const bool same = &in == &out;
  // The fields' count known to the compiler where it is one or two (the
  // area's planes carry both stops' waves), for the innermost loop.
  auto accumulate = [&]<int kFields>(std::integral_constant<int, kFields>) {
    // A kFields of 0 stands for a count known only at run time.
    const int count = kFields > 0 ? kFields : fields;
    for (int row = 0; row < rows; ++row) {
      const double x = scale * out.r[row];
      std::complex<double>* sum = &sums[std::size_t(row) * count];
      const std::complex<double>* back = &weighted[std::size_t(row) * count];
      for (int column = same ? row : 0; column < columns; ++column) {
        // The product is grouped as in row(), x first, so that one field and two round alike.
        const double bessel = bessel0(x * in.r[column]);
        const std::complex<double>* from = &weighted[std::size_t(column) * count];
        for (int f = 0; f < count; ++f) sum[f] += bessel * from[f];
        if (same && column != row) {
          std::complex<double>* mirrored = &sums[std::size_t(column) * count];
          for (int f = 0; f < count; ++f) mirrored[f] += bessel * back[f];
        }
      }
    }
  };
  if (fields == 2)
    accumulatePairs(bessel0, scale, in, out, same, weighted, sums);
  else if (fields == 1)
    accumulate(std::integral_constant<int, 1>{});
  else
    accumulate(std::integral_constant<int, 0>{});
  Eigen::MatrixXcd result(rows, fields);
  for (int i = 0; i < rows; ++i) {
    const double r = out.r[i];
    const std::complex<double> phase =
        front * std::polar(std::sqrt(out.w[i] * r), system.D * r * r * k / (2 * system.B));
    for (int f = 0; f < fields; ++f) result(i, f) = phase * sums[i * fields + f];
  }
  return result;
}

}  // namespace

Eigen::MatrixXcd collinsApplied(const Abcd& system, const RadialRule& in, const RadialRule& out,
                                double lambda, const Eigen::MatrixXcd& samples) {
  return applied(Bessel0(), system, in, out, lambda, samples);
}

Eigen::MatrixXcd collinsAppliedFast(const Abcd& system, const RadialRule& in, const RadialRule& out,
                                    double lambda, const Eigen::MatrixXcd& samples) {
  return applied(FastBessel0(), system, in, out, lambda, samples);
}

// The squared norm of the result is the quadrature of |u|^2 r dr, without the factor 2 pi.
Eigen::VectorXcd scaled(const RadialRule& rule, const Eigen::VectorXcd& field) {
  Eigen::VectorXcd samples(field.size());
  for (Eigen::Index j = 0; j < field.size(); ++j)
    samples[j] = std::sqrt(rule.w[j] * rule.r[j]) * field[j];
  return samples;
}

// Divides by sqrt(w r), which is nonzero for a positive radius because Gauss nodes lie strictly
// inside the interval, never at r = 0.
Eigen::VectorXcd unscaled(const RadialRule& rule, const Eigen::VectorXcd& samples) {
  Eigen::VectorXcd field(samples.size());
  for (Eigen::Index j = 0; j < samples.size(); ++j)
    field[j] = samples[j] / std::sqrt(rule.w[j] * rule.r[j]);
  return field;
}

}  // namespace hene
