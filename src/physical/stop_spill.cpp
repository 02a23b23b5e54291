#include "physical/stop_spill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "base/spare_threads.h"
#include "converged/gauss_legendre.h"
#include "physical/bessel_table.h"

namespace hene {

namespace {

// The width of the pairs of points across the edge that take part, in the gap's
// own unit sqrt(lambda B): beyond it the kernel is a chirp without a stationary
// point, cut by a window whose every derivative vanishes, and what it drops
// falls as exp(-2.2 kZones) of the edge's term.
constexpr double kZones = 6;
// The edge zone may take up to this much of the stop (the Bessel functions of
// the gap's kernel are then far into their asymptotic regime).
constexpr double kWidestZone = 0.8;
// Phase a 48-point Gauss–Legendre panel integrates to about 1e-12 at the
// kernel's fastest rate (most of a panel runs slower). Wider panels need fewer
// points a radian: 32-point panels of 56 radians take 1.3 times the points
// each way, and the losses stay within 3e-7 relative of a rule twice as fine.
constexpr double kPanelRadians = 110;
constexpr int kPanelPoints = 48;
// From this many pairs across the edge the two orders' products are worth a
// borrowed thread each.
constexpr double kBesideFrom = 16384;

// 0 at 0 and 1 at 1, every derivative vanishing at both.
double smoothStep(double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  const double rising = std::exp(-1 / x), falling = std::exp(-1 / (1 - x));
  return rising / (rising + falling);
}

struct Quadrature {
  std::vector<double> x, w;
};

// Equal panels on [from, to], each spanning at most kPanelRadians at `rate`.
Quadrature panels(double from, double to, double rate) {
  static const GaussLegendre rule = gaussLegendre(kPanelPoints);
  const int count = std::max(1, static_cast<int>(std::ceil((to - from) * rate / kPanelRadians)));
  const double width = (to - from) / count;
  Quadrature quadrature;
  for (int panel = 0; panel < count; ++panel)
    for (std::size_t p = 0; p < rule.nodes.size(); ++p) {
      quadrature.x.push_back(from + width * (panel + (rule.nodes[p] + 1) / 2));
      quadrature.w.push_back(width / 2 * rule.weights[p]);
    }
  return quadrature;
}

// H2_m(z) e^(iz) for m = 0 and 1, the slowly varying part of the Hankel
// function of the second kind: the branch of J_m = (H1_m + H2_m) / 2 whose
// phase, with the kernel's own, is stationary near the edge (H1's runs through
// the axis and cancels against the smooth window).
std::array<std::complex<double>, 2> hankel2Envelopes(double z) {
  const std::complex<double> i(0, 1);
  if (z < 60) {
    return {(::jn(0, z) - i * ::yn(0, z)) * std::polar(1.0, z),
            (::jn(1, z) - i * ::yn(1, z)) * std::polar(1.0, z)};
  }
  // sqrt(2 / (pi z)) e^(i (m pi / 2 + pi / 4)) sum (-i)^k a_k(m) / z^k, the
  // terms taken while they matter; a term times -i is its parts swapped.
  static const std::complex<double> eighth = std::polar(1.0, std::numbers::pi / 4),
                                    threeEighths = std::polar(1.0, 3 * std::numbers::pi / 4);
  std::complex<double> sum0 = 1, sum1 = 1, term0 = 1, term1 = 1;
  const double step = 1 / (8 * z);
  for (int k = 1; k <= 9; ++k) {
    const double odd = 2 * k - 1;
    const double factor0 = -odd * odd * step / k, factor1 = (4 - odd * odd) * step / k;
    term0 = {factor0 * term0.imag(), -factor0 * term0.real()};
    term1 = {factor1 * term1.imag(), -factor1 * term1.real()};
    sum0 += term0;
    sum1 += term1;
    if (std::norm(term1) < 1e-34) break;  // |term1| < 1e-17 without a hypot
  }
  const double amplitude = std::sqrt(2 / (std::numbers::pi * z));
  return {amplitude * eighth * sum0, amplitude * threeEighths * sum1};
}

// The Lagrange polynomials through `nodes` (barycentric weights `barycentric`)
// at x, as a row.
void lagrangeRow(const std::vector<double>& nodes, const std::vector<double>& barycentric, double x,
                 double* row) {
  const std::size_t n = nodes.size();
  double sum = 0;
  for (std::size_t q = 0; q < n; ++q) {
    const double difference = x - nodes[q];
    if (difference == 0) {
      std::fill(row, row + n, 0.0);
      row[q] = 1;
      return;
    }
    row[q] = barycentric[q] / difference;
    sum += row[q];
  }
  for (std::size_t q = 0; q < n; ++q) row[q] /= sum;
}

// The zone's width: the window's, and room for the rays a focusing mirror turns
// back from the edge to land outside it (at s = t / D).
double zoneWidth(const Abcd& gap, double stop, double lambda) {
  return kZones * std::sqrt(lambda * gap.B) + 2 * stop * std::max(0.0, 1 / gap.D - 1);
}

// The carried field to its numerical rank by column-pivoted QR: the rows of R
// dropped hold at most 1e-15 of its Frobenius norm.
void compress(const Eigen::MatrixXcd& carried, Eigen::MatrixXcd& basis, Eigen::MatrixXcd& weights) {
  const Eigen::ColPivHouseholderQR<Eigen::MatrixXcd> qr(carried);
  const Eigen::Index most = std::min(carried.rows(), carried.cols());
  const Eigen::MatrixXcd R =
      qr.matrixR().topRows(most).triangularView<Eigen::Upper>().toDenseMatrix();
  const double limit = 1e-15 * carried.norm();
  Eigen::Index rank = most;
  double dropped = 0;
  while (rank > 1) {
    const double row = R.row(rank - 1).squaredNorm();
    if (std::sqrt(dropped + row) > limit) break;
    dropped += row;
    --rank;
  }
  basis = qr.householderQ() * Eigen::MatrixXcd::Identity(carried.rows(), rank);
  weights = R.topRows(rank) * qr.colsPermutation().transpose();
}

}  // namespace

bool spillApplies(const Abcd& gap, double stop, double lambda) {
  return gap.B > 0 && gap.A > 0 && gap.D > 0 && zoneWidth(gap, stop, lambda) <= kWidestZone * stop;
}

std::shared_ptr<const StopSpill> stopSpill(const Abcd& gap, const Abcd& tube, double stop,
                                           double lambda, const RadialRule& rule) {
  const double a = stop, k = 2 * std::numbers::pi / lambda;
  const std::complex<double> i(0, 1);
  const double width = zoneWidth(gap, stop, lambda);
  auto spill = std::make_shared<StopSpill>();
  spill->rule = rule;
  // The field arriving over the inner zone as the polynomial through m points
  // of its own: it came through the tube, whose kernel's phase runs over at
  // most 4 pi N (t / a) radians in t; no more than the rule has over the whole
  // stop.
  const double tubeFresnel = a * a / (lambda * std::fabs(tube.B));
  const int m =
      std::min(static_cast<int>(rule.r.size()),
               16 + static_cast<int>(std::ceil(2.2 * std::numbers::pi * tubeFresnel * width / a)));
  spill->local = radialRule(width, m);
  for (double& x : spill->local.r) x += a - width;
  std::vector<double> row(m);

  // Per order, the carried field u(r) at the rule's nodes from the arriving
  // one at the local nodes, summed over the edge's two branches.
  std::array<Eigen::MatrixXcd, 2> carried;
  for (int order = 0; order < 2; ++order)
    carried[order] = Eigen::MatrixXcd::Zero(static_cast<Eigen::Index>(rule.r.size()), m);
  // The gap's kernel from points t inside the edge (through the local
  // polynomial) to points s outside it, with `gapKernel`'s factor for each
  // pair, for orders 0 and 1.
  const std::complex<double> gapFront = k / (i * gap.B) / 2.0;
  // (The products are taken in real arithmetic, the kernels' real and
  // imaginary parts apart: real matrices multiply several times faster.)
  auto share = [&](const Quadrature& s, const Quadrature& t, auto gapKernel) {
    const int P = static_cast<int>(s.x.size()), Q = static_cast<int>(t.x.size());
    Eigen::MatrixXd toQuadrature(Q, m);
    for (int q = 0; q < Q; ++q) {
      lagrangeRow(spill->local.r, spill->local.barycentric, t.x[q], row.data());
      for (int p = 0; p < m; ++p) toQuadrature(q, p) = t.x[q] * t.w[q] * row[p];
    }
    // The gap's kernel a block of 32 rows at a time, times the local polynomial:
    // pairs beyond the window are zeros, a band of each block, and the product
    // is taken over the block's nonzero columns alone. Per order its real and
    // imaginary parts, each block's rows written by one thread.
    constexpr int kBlock = 32;
    std::array<Eigen::MatrixXd, 4> outside;  // order 0's real and imaginary parts, order 1's
    for (Eigen::MatrixXd& part : outside) part = Eigen::MatrixXd::Zero(P, m);
    auto blocks = [&](int from, int to) {
      std::array<Eigen::MatrixXd, 4> kernel;
      for (Eigen::MatrixXd& part : kernel) part.resize(kBlock, Q);
      for (int block = from; block < to; ++block) {
        const int p0 = kBlock * block, rows = std::min(kBlock, P - p0);
        // Down each column, as the matrices lie in memory.
        for (int q = 0; q < Q; ++q)
          for (int p = 0; p < rows; ++p) {
            const std::array<std::complex<double>, 2> both = gapKernel(s.x[p0 + p], t.x[q]);
            for (std::size_t order = 0; order < 2; ++order) {
              kernel[2 * order](p, q) = both[order].real();
              kernel[2 * order + 1](p, q) = both[order].imag();
            }
          }
        for (std::size_t order = 0; order < 2; ++order) {
          const Eigen::MatrixXd& real = kernel[2 * order];
          const Eigen::MatrixXd& imaginary = kernel[2 * order + 1];
          int q0 = Q;
          for (int p = 0; p < rows; ++p) {
            int q = 0;
            while (q < q0 && real(p, q) == 0.0 && imaginary(p, q) == 0.0) ++q;
            q0 = std::min(q0, q);
          }
          if (q0 == Q) continue;
          outside[2 * order].middleRows(p0, rows) =
              real.block(0, q0, rows, Q - q0) * toQuadrature.bottomRows(Q - q0);
          outside[2 * order + 1].middleRows(p0, rows) =
              imaginary.block(0, q0, rows, Q - q0) * toQuadrature.bottomRows(Q - q0);
        }
      }
    };
    const int count = (P + kBlock - 1) / kBlock;
    const bool beside = static_cast<double>(P) * Q >= kBesideFrom;
    if (beside) {
      runBoth([&] { blocks(0, count / 2); }, [&] { blocks(count / 2, count); });
    } else {
      blocks(0, count);
    }
    // The tube's kernel from the points outside the edge to the rule's nodes,
    // diag(left) J diag(right) with J real.
    const double scale = k / tube.B;
    const int n = static_cast<int>(rule.r.size());
    std::array<Eigen::MatrixXd, 2> bessel{Eigen::MatrixXd(n, P), Eigen::MatrixXd(n, P)};
    Eigen::VectorXcd left(n), right(P);
    for (int j = 0; j < n; ++j) {
      const double r = rule.r[j];
      left[j] = k / (i * tube.B) * std::polar(1.0, k * tube.D * r * r / (2 * tube.B));
    }
    for (int p = 0; p < P; ++p)
      for (int j = 0; j < n; ++j) {
        const double x = scale * rule.r[j] * s.x[p];
        const BesselPair pair = tabulatedBessel(std::fabs(x));
        bessel[0](j, p) = pair.j0;
        bessel[1](j, p) = x < 0 ? -pair.j1 : pair.j1;
      }
    for (int p = 0; p < P; ++p)
      right[p] = s.x[p] * s.w[p] * std::polar(1.0, k * tube.A * s.x[p] * s.x[p] / (2 * tube.B));
    auto carry = [&](std::size_t order) {
      Eigen::MatrixXcd field(P, m);
      field.real() = outside[2 * order];
      field.imag() = outside[2 * order + 1];
      field = right.asDiagonal() * field;
      Eigen::MatrixXcd share(n, m);
      share.real() = bessel[order] * field.real();
      share.imag() = bessel[order] * field.imag();
      const std::complex<double> turn = order == 0 ? std::complex<double>(1) : -i;
      carried[order] += turn * (left.asDiagonal() * share);
    };
    // Each order writes its own matrix: a borrowed thread changes no bit.
    if (beside) {
      runBoth([&] { carry(0); }, [&] { carry(1); });
    } else {
      carry(0);
      carry(1);
    }
  };

  // The edge's own branch of J, H2, over pairs of points t inside the edge and
  // s outside it while s - t is below the zone's width.
  const double rateT = k / gap.B * (width + (1 - gap.A) * a);
  const double tubeRate = k / std::fabs(tube.B) * (std::fabs(tube.A) * (a + width) + a);
  // The gap's phase runs in s at k / B (d + (D - 1) s), d = s - t, whose
  // largest size over the pairs taken (d from s - a to the width) is at a
  // corner of that triangle: with a focusing mirror the two terms cancel in part.
  const double rateS = k / gap.B *
                           std::max({std::fabs((gap.D - 1) * a), std::fabs(width + (gap.D - 1) * a),
                                     std::fabs(width + (gap.D - 1) * (a + width))}) +
                       tubeRate;
  share(panels(a, a + width, rateS), panels(a - width, a, rateT), [&](double s, double t) {
    const double difference = s - t;
    const double window =
        smoothStep((width * width - difference * difference) / (0.75 * width * width));
    if (window == 0) return std::array<std::complex<double>, 2>{};
    const double phase =
        k / (2 * gap.B) * (difference * difference + (gap.A - 1) * t * t + (gap.D - 1) * s * s);
    const std::complex<double> chirp = gapFront * window * std::polar(1.0, phase);
    const auto envelopes = hankel2Envelopes(k * s * t / gap.B);
    return std::array<std::complex<double>, 2>{chirp * envelopes[0], -i * chirp * envelopes[1]};
  });
  // The branch through the axis, H1, has no stationary point; what is left of
  // it is the corner of the two cuts, s = t = a, kept within one Fresnel zone
  // of it by a window its phase crosses many times.
  // Its width: a zone, or less where the phase would cross it more than 150
  // radians (a gap of very high Fresnel number), the corner's own extent being
  // far less than both.
  const double corner = std::min(std::sqrt(lambda * gap.B), 12 * lambda * gap.B / a);
  const double fast = k / gap.B * 2 * (a + corner);
  share(panels(a, a + corner, fast + tubeRate), panels(a - corner, a, fast),
        [&](double s, double t) {
          const double window = smoothStep((a + corner - s) / (corner / 2)) *
                                smoothStep((t - (a - corner)) / (corner / 2));
          if (window == 0) return std::array<std::complex<double>, 2>{};
          const double z = k * s * t / gap.B;
          const double phase = k / (2 * gap.B) * (gap.A * t * t + gap.D * s * s) + z;
          const std::complex<double> chirp = gapFront * window * std::polar(1.0, phase);
          // H1's envelope is H2's conjugate for real arguments.
          const auto envelopes = hankel2Envelopes(z);
          return std::array<std::complex<double>, 2>{chirp * std::conj(envelopes[0]),
                                                     -i * chirp * std::conj(envelopes[1])};
        });
  for (int order = 0; order < 2; ++order)
    compress(carried[order], spill->basis[order], spill->weights[order]);
  return spill;
}

std::array<SpillCorrection, 2> spillCorrections(const StopSpill& spill, const RadialRule& rule) {
  const int n = static_cast<int>(rule.r.size()), m = static_cast<int>(spill.local.r.size());
  const int built = static_cast<int>(spill.rule.r.size());
  // The carried field on the nodes it was built on, taken to the rule's by
  // their polynomial (it came through the tube, which they resolve). Both
  // maps are real: each complex factor goes through them as its two parts.
  Eigen::MatrixXd toRule(n, built);
  std::vector<double> row(std::max(n, built));
  for (int j = 0; j < n; ++j) {
    lagrangeRow(spill.rule.r, spill.rule.barycentric, rule.r[j], row.data());
    for (int l = 0; l < built; ++l) toRule(j, l) = std::sqrt(rule.w[j] * rule.r[j]) * row[l];
  }
  Eigen::MatrixXd toLocal(m, n);
  for (int q = 0; q < m; ++q) {
    lagrangeRow(rule.r, rule.barycentric, spill.local.r[q], row.data());
    for (int j = 0; j < n; ++j) toLocal(q, j) = row[j] / std::sqrt(rule.w[j] * rule.r[j]);
  }
  std::array<SpillCorrection, 2> corrections;
  for (int order = 0; order < 2; ++order) {
    const Eigen::MatrixXcd &basis = spill.basis[order], &weights = spill.weights[order];
    SpillCorrection& correction = corrections[order];
    correction.U.resize(n, basis.cols());
    correction.U.real() = toRule * basis.real();
    correction.U.imag() = toRule * basis.imag();
    correction.V.resize(weights.rows(), n);
    correction.V.real() = weights.real() * toLocal;
    correction.V.imag() = weights.imag() * toLocal;
  }
  return corrections;
}

}  // namespace hene
