#include "physical/round_trip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/spare_threads.h"
#include "converged/gauss_legendre.h"
#include "physical/dominant_eigenpair.h"
#include "physical/edge_wave.h"

namespace hene {

namespace {

// From this many nodes the two sides, and then the two orders, are worth a
// borrowed thread each (a few tens of microseconds to start one).
constexpr int kBesideFrom = 96;

double fresnelNumber(double radius, const Abcd& system) {
  const double widest = std::max({1.0, std::fabs(system.A), std::fabs(system.D)});
  return radius * radius * widest / (kPhysicalWavelength * std::fabs(system.B));
}

Abcd gapSegment(const ResonatorGeometry& geometry, double mirrorRadius) {
  return freeSpace(geometry.gap) * mirror(mirrorRadius) * freeSpace(geometry.gap);
}

// The edge's own unit: its Fresnel zone through the gap, sqrt(lambda B / 2A).
double edgeUnit(const Abcd& gap) { return std::sqrt(kPhysicalWavelength * gap.B / (2 * gap.A)); }

// Folding needs the gap short on two counts: its Fresnel number (else the direct
// kernel is cheap enough) and the mirror's focusing across it, |1 - A| (the
// edge wave is taken as a straight edge's carried to the stop along the mode's
// own rays). At N about 130-150 the folded loss is off the direct kernel's by
// 0.7-1 % at 1 - A = 0.01, 1-4 % at 0.02-0.05 (TEM01 up to 6 %), 14 % at 0.095;
// beyond 0.05 a gap of high Fresnel number takes the direct kernel's many nodes
// or is left unconverged.
bool folded(const ResonatorGeometry& geometry, const Abcd& gap, double foldAbove) {
  if (gap.B == 0) return true;
  return fresnelNumber(geometry.stop, gap) > foldAbove && std::fabs(1 - gap.A) <= 0.05;
}

// The edge wave as the nodes see it. Its ripple is far finer than the nodes,
// but it only ever multiplies a field that is smooth on their scale and is then
// integrated by the next kernel, which is smooth too: so each node carries the
// edge wave's integral against its own Lagrange polynomial (product
// integration), sum_q f(r_q) w_q r_q E_q being the integral of f E r dr for
// every polynomial f the nodes resolve.
template <class Wave>
Eigen::VectorXcd smeared(const ResonatorGeometry& geometry, const Abcd& gap, const RadialRule& rule,
                         double deepValue, const Wave& wave) {
  const double a = geometry.stop;
  const double unit = edgeUnit(gap);
  // The mode's rays retrace themselves off the mirror, so the edge's shadow
  // comes back to the edge, its unit widened by A.
  auto inside = [&](double r) { return (a - r) / (gap.A * unit); };  // in edge units
  // Deeper inside than this the ripple is below 1 % and averages out: the wave
  // is taken as deepValue there, reached smoothly over the last unit. Cut hard,
  // the ripple's end would stand as a term of the field there over (pi t)^2:
  // 1e-5 of a near-confocal mode's power a pass, a thousand times its loss.
  constexpr double kRippleFade = 29, kRippleEnd = 30;
  const double deep = std::clamp(a - kRippleEnd * gap.A * unit, 0.0, a);
  auto kept = [&](double t) {  // 1 to kRippleFade, 0 from kRippleEnd, smooth between
    if (t <= kRippleFade) return 1.0;
    if (t >= kRippleEnd) return 0.0;
    const double x = (t - kRippleFade) / (kRippleEnd - kRippleFade);
    const double rising = std::exp(-1 / x), falling = std::exp(-1 / (1 - x));
    return falling / (rising + falling);
  };
  const int n = static_cast<int>(rule.r.size());
  Eigen::VectorXcd integral = Eigen::VectorXcd::Zero(n);
  std::vector<double> basis(n);
  auto add = [&](double r, std::complex<double> weight) {
    // The Lagrange polynomials at r, from the barycentric form.
    double sum = 0;
    for (int q = 0; q < n; ++q) {
      const double difference = r - rule.r[q];
      if (difference == 0) {
        std::fill(basis.begin(), basis.end(), 0.0);
        basis[q] = 1;
        sum = 1;
        break;
      }
      basis[q] = rule.barycentric[q] / difference;
      sum += basis[q];
    }
    for (int q = 0; q < n; ++q) integral[q] += weight * (basis[q] / sum);
  };
  // Polynomials of degree n exactly on [0, deep].
  if (deep > 0) {
    const RadialRule smooth = radialRule(deep, n / 2 + 2);
    for (std::size_t p = 0; p < smooth.r.size(); ++p)
      add(smooth.r[p], deepValue * smooth.w[p] * smooth.r[p]);
  }
  // Panels in the edge's own unit, each a few of the ripple's periods (e^(i pi t^2 / 2)).
  const GaussLegendre panel = gaussLegendre(8);
  double from = deep;
  while (from < a) {
    const double t = std::max(inside(from), 0.0);
    const double to = std::min(a, from + unit * gap.A / (1 + t));
    for (int p = 0; p < 8; ++p) {
      const double r = from + (to - from) * (panel.nodes[p] + 1) / 2;
      const double depth = inside(r);
      add(r, (to - from) / 2 * panel.weights[p] * r *
                 (deepValue + (wave(r, depth) - deepValue) * kept(depth)));
    }
    from = to;
  }
  for (int q = 0; q < n; ++q) integral[q] /= rule.w[q] * rule.r[q];
  return integral;
}

// The tube's field at the stop's edge r = a and its slope there, as rows acting
// on the scaled samples the tube starts from.
struct EdgeRows {
  Eigen::RowVectorXcd value, slope;
};

EdgeRows edgeRows(const ResonatorGeometry& geometry, const RadialRule& rule, int order) {
  const double a = geometry.stop, length = geometry.tube;
  const double k = 2 * std::numbers::pi / kPhysicalWavelength;
  const std::complex<double> i(0, 1);
  const std::complex<double> front = k / (i * length) * (order == 0 ? 1.0 : -i);
  const int n = static_cast<int>(rule.r.size());
  EdgeRows rows{Eigen::RowVectorXcd(n), Eigen::RowVectorXcd(n)};
  for (int j = 0; j < n; ++j) {
    const double r = rule.r[j], x = k * a * r / length;
    const double bessel = order == 0 ? ::j0(x) : ::j1(x);
    const double derivative = order == 0 ? -::j1(x) : ::j0(x) - ::j1(x) / x;
    const std::complex<double> phase =
        front * std::polar(std::sqrt(rule.w[j] * r), k * (r * r + a * a) / (2 * length));
    rows.value[j] = phase * bessel;
    rows.slope[j] = phase * (i * k * a / length * bessel + k * r / length * derivative);
  }
  return rows;
}

// One segment's matrix as diag(left) core diag(right) + column row: the kernel's
// factors, and the edge's slope term where the gap is folded.
struct Segment {
  Eigen::VectorXcd left, right;
  const Eigen::MatrixXd* core = nullptr;  // symmetric: the segment maps the rule to itself
  Eigen::VectorXcd column;
  Eigen::RowVectorXcd row;  // empty without the slope term

  Eigen::VectorXcd operator*(const Eigen::VectorXcd& v) const {
    const Eigen::VectorXcd weighted = right.cwiseProduct(v);
    Eigen::MatrixXd parts(v.size(), 2);
    parts.col(0) = weighted.real();
    parts.col(1) = weighted.imag();
    const Eigen::MatrixXd products = core->selfadjointView<Eigen::Lower>() * parts;
    Eigen::VectorXcd result(v.size());
    result.real() = products.col(0);
    result.imag() = products.col(1);
    result = left.cwiseProduct(result);
    if (row.size() > 0) result += column * (row * v).value();
    return result;
  }

  Eigen::MatrixXcd dense() const {
    Eigen::MatrixXcd matrix =
        left.asDiagonal() * core->cast<std::complex<double>>() * right.asDiagonal();
    if (row.size() > 0) matrix += column * row;
    return matrix;
  }
};

// The segments from one stop through the tube, the far gap and back to the far
// stop, as the matrices applied in turn, for both orders.
struct Side {
  std::vector<KernelFactors> kernels;   // the cores the segments read
  std::vector<Segment> order0, order1;  // applied first to last
  // TEM00's segments for the field leaving the far stop point by point (the
  // edge wave's ripple, which the nodes cannot show, left out).
  std::vector<Segment> field0;
};

Segment segment0(const KernelFactors& kernel) {
  return {kernel.left0, kernel.right, &kernel.core0, {}, {}};
}
Segment segment1(const KernelFactors& kernel) {
  return {kernel.left1, kernel.right, &kernel.core1, {}, {}};
}

// The side's kernels live in `result.kernels`, which must not move after this
// (the segments point at their cores): it is reserved to its final size.
void side(Side& result, const ResonatorGeometry& geometry, const RadialRule& rule,
          const KernelFactors& tube, double mirrorRadius, double foldAbove) {
  const Abcd gap = gapSegment(geometry, mirrorRadius);
  result.kernels.reserve(1);
  if (!folded(geometry, gap, foldAbove)) {
    const KernelFactors& gapKernel =
        result.kernels.emplace_back(collinsFactors(gap, rule, rule, kPhysicalWavelength));
    result.order0 = {segment0(tube), segment0(gapKernel)};
    result.order1 = {segment1(tube), segment1(gapKernel)};
    result.field0 = result.order0;
    return;
  }
  // The field u reaching the stop from the tube is cut there on its way out;
  // after the short gap that cut is the unobstructed field times a straight
  // edge's wave about the edge itself, plus the edge's next order in
  // sqrt(lambda B): the field's slope across the edge (with the disc's
  // sqrt(r1 / r2)) times its own wave, a chirp centred on the edge.
  const KernelFactors& through = result.kernels.emplace_back(
      collinsFactors(gap * freeSpace(geometry.tube), rule, rule, kPhysicalWavelength));
  Segment order0 = segment0(through), order1 = segment1(through);
  result.field0 = {order0};
  if (gap.B != 0) {
    const Eigen::VectorXcd edge =
        smeared(geometry, gap, rule, 1, [](double, double t) { return edgeWave(t); });
    const std::complex<double> i(0, 1);
    const double a = geometry.stop;
    const std::complex<double> size = kPhysicalWavelength * gap.B /
                                      (2 * std::numbers::pi * i * gap.A) /
                                      std::sqrt(i * kPhysicalWavelength * gap.B);
    Eigen::VectorXcd slopeWave = smeared(geometry, gap, rule, 0, [&](double r, double t) {
      return size *
             std::polar(1.0, std::numbers::pi *
                                 (gap.C * r * r / (kPhysicalWavelength * gap.A) + t * t / 2));
    });
    for (std::size_t j = 0; j < rule.r.size(); ++j)
      slopeWave[j] *= std::sqrt(rule.w[j] * rule.r[j]);
    const EdgeRows rows0 = edgeRows(geometry, rule, 0), rows1 = edgeRows(geometry, rule, 1);
    // The amplitude's slope: the wavefront's own tilt at the edge (the one whose
    // ray A a + B tilt / k returns to a) is in the edge wave's place already.
    const double tilt = 2 * std::numbers::pi / kPhysicalWavelength * a * (1 - gap.A) / gap.B;
    const std::complex<double> detilt = std::complex<double>(0, -tilt) + 1 / (2 * a);
    order0.left = edge.cwiseProduct(order0.left);
    order1.left = edge.cwiseProduct(order1.left);
    order0.column = order1.column = slopeWave;
    order0.row = rows0.slope + detilt * rows0.value;
    order1.row = rows1.slope + detilt * rows1.value;
  }
  result.order0 = {order0};
  result.order1 = {order1};
}

Eigen::VectorXcd applied(const std::vector<Segment>& segments, Eigen::VectorXcd v) {
  for (const Segment& segment : segments) v = segment * v;
  return v;
}

}  // namespace

ResonatorGeometry resonatorGeometry(double D, double R1, double R2, double L, double Lr) {
  const double infinity = std::numeric_limits<double>::infinity();
  return {D / 2, L, (Lr - L) / 2, R1 > 500 ? infinity : R1 * 100, R2 > 500 ? infinity : R2 * 100};
}

Abcd roundTripSystem(const ResonatorGeometry& geometry) {
  return gapSegment(geometry, geometry.rear) * freeSpace(geometry.tube) *
         gapSegment(geometry, geometry.out) * freeSpace(geometry.tube);
}

double largestFresnelNumber(const ResonatorGeometry& geometry) {
  double largest = fresnelNumber(geometry.stop, freeSpace(geometry.tube));
  for (double radius : {geometry.rear, geometry.out}) {
    const Abcd gap = gapSegment(geometry, radius);
    const bool fold = folded(geometry, gap, kFoldedGapFresnel);
    largest = std::max(largest,
                       fresnelNumber(geometry.stop, fold ? gap * freeSpace(geometry.tube) : gap));
  }
  return largest;
}

RoundTripSolution solveRoundTrip(const ResonatorGeometry& geometry, int nodes, double foldAbove,
                                 const RoundTripSolution* coarser) {
  RoundTripSolution solution;
  solution.rule = radialRule(geometry.stop, nodes);
  const RadialRule& rule = solution.rule;
  const KernelFactors tube =
      collinsFactors(freeSpace(geometry.tube), rule, rule, kPhysicalWavelength);
  // From the rear stop: to the output side and back, then the rear side.
  Side toOut, toRear;
  const bool large = nodes >= kBesideFrom;
  auto outSide = [&] { side(toOut, geometry, rule, tube, geometry.out, foldAbove); };
  auto rearSide = [&] { side(toRear, geometry, rule, tube, geometry.rear, foldAbove); };
  if (large) {
    runBoth(outSide, rearSide);
  } else {
    outSide();
    rearSide();
  }

  // The round trip's own Gaussian at the rear stop, where it has one, starts the
  // iteration near the wanted mode: u = r^m exp(i k r^2 / (2 q)).
  const Abcd trip = roundTripSystem(geometry);
  const double half = (trip.A + trip.D) / 2;
  std::complex<double> inverseQ(0, 0);
  if (std::fabs(half) < 1 && trip.B != 0) {
    inverseQ = {(trip.D - trip.A) / (2 * trip.B), std::sqrt(1 - half * half) / std::fabs(trip.B)};
    // A start far wider than the stop is no better than a flat one.
    inverseQ.imag(std::max(inverseQ.imag(), 0.0));
  }
  const double k = 2 * std::numbers::pi / kPhysicalWavelength;
  Eigen::VectorXcd start0(nodes), start1(nodes);
  for (int j = 0; j < nodes; ++j) {
    const std::complex<double> gaussian =
        std::exp(std::complex<double>(0, 1) * k * rule.r[j] * rule.r[j] * inverseQ / 2.0);
    start0[j] = gaussian;
    start1[j] = rule.r[j] * gaussian;
  }
  // Modes the band cannot tell apart are told by the Gaussian, not by the
  // coarser solution (which, on too few nodes, may have held the other one).
  const Eigen::VectorXcd gaussian0 = scaled(rule, start0), gaussian1 = scaled(rule, start1);
  if (coarser) {
    for (int j = 0; j < nodes; ++j) {
      start0[j] = interpolate(coarser->rule, coarser->mode00, rule.r[j]);
      start1[j] = interpolate(coarser->rule, coarser->mode01, rule.r[j]);
    }
  }
  start0 = scaled(rule, start0);
  start1 = scaled(rule, start1);

  auto roundTrip = [&](const Side& first, const Side& second, bool order1) {
    return [&first, &second, order1](const Eigen::VectorXcd& v) {
      return order1 ? applied(second.order1, applied(first.order1, v))
                    : applied(second.order0, applied(first.order0, v));
    };
  };
  // Stops at the mirrors fold nothing away: no edge wave, no fold's error.
  const bool anyFolded =
      geometry.gap > 0 && (folded(geometry, gapSegment(geometry, geometry.rear), foldAbove) ||
                           folded(geometry, gapSegment(geometry, geometry.out), foldAbove));
  solution.accuracy = anyFolded ? kFoldedAccuracy : kDirectAccuracy;
  auto solve = [&](bool order1, const Eigen::VectorXcd& start) {
    const Eigen::VectorXcd* gaussian = order1 ? &gaussian1 : &gaussian0;
    Eigenpair pair = dominantEigenpair(roundTrip(toOut, toRear, order1), start, 1e-12,
                                       coarser != nullptr, solution.accuracy, gaussian);
    if (pair.converged) return pair;
    Eigen::MatrixXcd whole = Eigen::MatrixXcd::Identity(nodes, nodes);
    for (const Side* part : {&toOut, &toRear})
      for (const Segment& segment : order1 ? part->order1 : part->order0)
        whole = segment.dense() * whole;
    return dominantEigenpair(whole, start, solution.accuracy, gaussian);
  };
  Eigenpair mode00, mode01;
  auto solve00 = [&] { mode00 = solve(false, start0); };
  auto solve01 = [&] { mode01 = solve(true, start1); };
  if (large) {
    runBoth(solve00, solve01);
  } else {
    solve00();
    solve01();
  }
  solution.gamma00 = mode00.value;
  solution.gamma01 = mode01.value;
  solution.converged = mode00.converged && mode01.converged;
  solution.mode00 = unscaled(rule, mode00.vector);
  solution.mode01 = unscaled(rule, mode01.vector);
  // The scaled samples' squared norm is the field's power through the stop.
  const Eigen::VectorXcd out = applied(toOut.field0, mode00.vector);
  const Eigen::VectorXcd rear = applied(toRear.field0, applied(toOut.order0, mode00.vector));
  solution.leavingRear = unscaled(rule, rear / rear.norm());
  solution.leavingOut = unscaled(rule, out / out.norm());
  return solution;
}

}  // namespace hene
