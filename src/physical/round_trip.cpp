#include "physical/round_trip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "base/spare_threads.h"
#include "converged/gauss_legendre.h"
#include "physical/dominant_eigenpair.h"
#include "physical/stop_spill.h"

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

// A gap of Fresnel number beyond the threshold whose edge zone is a small part
// of the stop goes with the tube as one kernel, less its stop's spill.
bool spilled(const ResonatorGeometry& geometry, const Abcd& gap, double spillAbove) {
  return fresnelNumber(geometry.stop, gap) > spillAbove &&
         spillApplies(gap, geometry.stop, kPhysicalWavelength);
}

// Spilling pays only where it leaves no gap of Fresnel number beyond the
// threshold to the direct kernel, and the kernels left to resolve (the tube's,
// through the spilled gaps, and the other gap's) have a Fresnel number well
// below the spilled gaps'.
bool spilling(const ResonatorGeometry& geometry, double spillAbove) {
  const Abcd length = freeSpace(geometry.tube);
  double spilledFresnel = 0, leftFresnel = fresnelNumber(geometry.stop, length);
  for (double radius : {geometry.rear, geometry.out}) {
    const Abcd gap = gapSegment(geometry, radius);
    if (gap.B == 0) {
      leftFresnel = std::max(leftFresnel, fresnelNumber(geometry.stop, length * gap));
    } else if (spilled(geometry, gap, spillAbove)) {
      spilledFresnel = std::max(spilledFresnel, fresnelNumber(geometry.stop, gap));
      leftFresnel = std::max(leftFresnel, fresnelNumber(geometry.stop, length * gap));
    } else if (fresnelNumber(geometry.stop, gap) > spillAbove) {
      return false;
    } else {
      leftFresnel = std::max(leftFresnel, fresnelNumber(geometry.stop, gap));
    }
  }
  return spilledFresnel > 1.5 * leftFresnel;
}

// One segment's matrix as diag(left) core diag(right) - U V: the kernel's
// factors, and the stop's spill where a gap goes with the tube.
struct Segment {
  Eigen::VectorXcd left, right;
  const Eigen::MatrixXd* core = nullptr;  // symmetric: the segment maps the rule to itself
  const SpillCorrection* spill = nullptr;

  Eigen::VectorXcd operator*(const Eigen::VectorXcd& v) const {
    const Eigen::VectorXcd weighted = right.cwiseProduct(v);
    // The core is symmetric: as its transpose, each part's product runs down
    // its contiguous columns, two matrix-vector products being twice as fast as
    // one symmetric product of both parts.
    const Eigen::VectorXd real = weighted.real(), imaginary = weighted.imag();
    const Eigen::VectorXd productReal = core->transpose() * real;
    const Eigen::VectorXd productImaginary = core->transpose() * imaginary;
    Eigen::VectorXcd result(v.size());
    result.real() = productReal;
    result.imag() = productImaginary;
    result = left.cwiseProduct(result);
    if (spill) result -= spill->U * (spill->V * v);
    return result;
  }

  Eigen::MatrixXcd dense() const {
    Eigen::MatrixXcd matrix =
        left.asDiagonal() * core->cast<std::complex<double>>() * right.asDiagonal();
    if (spill) matrix -= spill->U * spill->V;
    return matrix;
  }
};

// The segments of one side of the round trip as the matrices applied in turn,
// for both orders: without a spilled gap from one stop through the tube and the
// far gap back to the far stop; with one (on either side) from the field
// arriving at one stop through its gap and the tube to the far stop.
struct Side {
  std::vector<KernelFactors> kernels;  // the cores the segments read
  std::vector<SpillCorrection> spills;
  std::vector<Segment> order0, order1;  // applied first to last
  // TEM00 from the field arriving at the stop to the one leaving it, where the
  // side begins at the arrival: nothing where the gap is direct (its
  // segment is the first), the mirror's phase where the stop is at it.
  Eigen::VectorXcd mirrorPhase;
  const Abcd* spilledGap = nullptr;
  Abcd gap;
};

Segment segment0(const KernelFactors& kernel, const SpillCorrection* spill = nullptr) {
  return {kernel.left0, kernel.right, &kernel.core0, spill};
}
Segment segment1(const KernelFactors& kernel, const SpillCorrection* spill = nullptr) {
  return {kernel.left1, kernel.right, &kernel.core1, spill};
}

// The side's kernels live in `result.kernels` and `result.spills`, which must
// not move after this (the segments point at them): they are reserved to their
// final sizes.
void side(Side& result, const ResonatorGeometry& geometry, const RadialRule& rule,
          const KernelFactors& tube, double mirrorRadius, bool arrival, double spillAbove,
          std::shared_ptr<const StopSpill>& kept) {
  const Abcd gap = gapSegment(geometry, mirrorRadius);
  const Abcd length = freeSpace(geometry.tube);
  result.gap = gap;
  result.kernels.reserve(1);
  result.spills.reserve(2);
  if (gap.B == 0) {
    // The stop at the mirror: the mirror's phase goes with the tube.
    const KernelFactors& through = result.kernels.emplace_back(
        collinsFactors(arrival ? length * gap : gap * length, rule, rule, kPhysicalWavelength));
    result.order0 = {segment0(through)};
    result.order1 = {segment1(through)};
    if (arrival) {
      const double k = 2 * std::numbers::pi / kPhysicalWavelength;
      result.mirrorPhase.resize(rule.r.size());
      for (std::size_t j = 0; j < rule.r.size(); ++j)
        result.mirrorPhase[j] = std::polar(1.0, k * gap.C * rule.r[j] * rule.r[j] / 2);
    }
    return;
  }
  if (arrival && spilled(geometry, gap, spillAbove)) {
    const KernelFactors& through =
        result.kernels.emplace_back(collinsFactors(length * gap, rule, rule, kPhysicalWavelength));
    if (!kept) kept = stopSpill(gap, length, geometry.stop, kPhysicalWavelength, rule);
    const auto both = spillCorrections(*kept, rule);
    const SpillCorrection& spill0 = result.spills.emplace_back(both[0]);
    const SpillCorrection& spill1 = result.spills.emplace_back(both[1]);
    result.order0 = {segment0(through, &spill0)};
    result.order1 = {segment1(through, &spill1)};
    result.spilledGap = &result.gap;
    return;
  }
  const KernelFactors& gapKernel =
      result.kernels.emplace_back(collinsFactors(gap, rule, rule, kPhysicalWavelength));
  if (arrival) {
    result.order0 = {segment0(gapKernel), segment0(tube)};
    result.order1 = {segment1(gapKernel), segment1(tube)};
  } else {
    result.order0 = {segment0(tube), segment0(gapKernel)};
    result.order1 = {segment1(tube), segment1(gapKernel)};
  }
}

Eigen::VectorXcd applied(const std::vector<Segment>& segments, Eigen::VectorXcd v) {
  for (const Segment& segment : segments) v = segment * v;
  return v;
}

// At least `points` nodes on [0, radius] in equal panels of 32-point
// Gauss–Legendre rules, for a kernel's input side (no interpolation through them).
RadialRule panelRule(double radius, int points) {
  static const GaussLegendre panel = gaussLegendre(32);
  const int panels = (points + 31) / 32;
  RadialRule rule;
  rule.radius = radius;
  const double width = radius / panels;
  for (int p = 0; p < panels; ++p)
    for (std::size_t q = 0; q < panel.nodes.size(); ++q) {
      rule.r.push_back(width * (p + (panel.nodes[q] + 1) / 2));
      rule.w.push_back(width / 2 * panel.weights[q]);
    }
  return rule;
}

// The input nodes a spilled gap's kernel needs.
int spilledNodes(const Side& side, double stop) {
  if (!side.spilledGap) return 0;
  return static_cast<int>(std::ceil(3.7 * fresnelNumber(stop, *side.spilledGap) + 10));
}

// The nodes a spilled gap's field leaving its stop is taken on: as many as its
// kernel needs where they are few enough, else the eigenproblem's.
int leavingNodes(const Side& side, double stop) {
  const int fine = spilledNodes(side, stop);
  return fine <= kFinestLeaving ? fine : 0;
}

// TEM00's field u(r) leaving the stop into the tube at the nodes of `to`, from
// the one arriving at it at the nodes of `rule`, scaled (a side that begins at
// the arrival). A spilled gap's kernel is too fine for the eigenproblem's
// nodes: the field is the gap's kernel's on as many input nodes as it needs
// where they are few enough, else its rays' (the stop's image through the
// gap, the edge's blur left out).
Eigen::VectorXcd leaving(const Side& side, const RadialRule& rule, const Eigen::VectorXcd& arriving,
                         const RadialRule& to) {
  Eigen::VectorXcd field;
  if (side.mirrorPhase.size() > 0) {
    field = unscaled(rule, side.mirrorPhase.cwiseProduct(arriving));
  } else if (!side.spilledGap) {
    field = unscaled(rule, side.order0.front() * arriving);
  } else {
    const Abcd& gap = *side.spilledGap;
    const Eigen::VectorXcd arrived = unscaled(rule, arriving);
    const int fine = spilledNodes(side, rule.radius);
    if (fine <= kFinestLeavingInput) {
      // On the leaving field's own nodes the kernel's symmetric half will do;
      // else the input nodes are equal panels, whose rule is had at once.
      const bool same = static_cast<int>(to.r.size()) == fine;
      const RadialRule fineRule = same ? to : panelRule(rule.radius, fine);
      Eigen::MatrixXcd samples(fineRule.r.size(), 1);
      for (std::size_t j = 0; j < fineRule.r.size(); ++j)
        samples(j, 0) = interpolate(rule, arrived, fineRule.r[j]);
      samples.col(0) = scaled(fineRule, samples.col(0));
      return unscaled(
          to,
          collinsApplied(gap, fineRule, same ? fineRule : to, kPhysicalWavelength, samples).col(0));
    }
    const double k = 2 * std::numbers::pi / kPhysicalWavelength;
    Eigen::VectorXcd result(to.r.size());
    for (std::size_t j = 0; j < to.r.size(); ++j) {
      const double r = to.r[j], from = r / gap.A;
      result[j] = from > rule.radius ? 0.0
                                     : interpolate(rule, arrived, from) / gap.A *
                                           std::polar(1.0, k * gap.C * r * r / (2 * gap.A));
    }
    return result;
  }
  if (&to == &rule) return field;
  Eigen::VectorXcd result(to.r.size());
  for (std::size_t j = 0; j < to.r.size(); ++j) result[j] = interpolate(rule, field, to.r[j]);
  return result;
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
  const bool spill = spilling(geometry, kSpilledGapFresnel);
  for (double radius : {geometry.rear, geometry.out}) {
    const Abcd gap = gapSegment(geometry, radius);
    const bool through = gap.B == 0 || (spill && spilled(geometry, gap, kSpilledGapFresnel));
    largest = std::max(
        largest, fresnelNumber(geometry.stop, through ? freeSpace(geometry.tube) * gap : gap));
  }
  return largest;
}

// Built in place and never moved: the segments point at the tube's kernel and
// at each side's own kernels, spills and gap.
struct RoundTripSides {
  KernelFactors tube;
  Side first, second;
  bool arrival = false;
  double stop = 0;
  Eigen::VectorXcd mode00;  // TEM00's eigenvector, scaled
};

namespace {

// TEM00's fields leaving each stop, each with unit power: the scaled samples'
// squared norm is the field's power through the stop.
void fillLeaving(RoundTripSolution& solution, const RoundTripSides& sides) {
  const RadialRule& rule = solution.modeRule;
  const Side &first = sides.first, &second = sides.second;
  if (sides.arrival) {
    const int fine = std::max(leavingNodes(first, sides.stop), leavingNodes(second, sides.stop));
    solution.rule = fine > static_cast<int>(rule.r.size()) ? radialRule(sides.stop, fine) : rule;
    const Eigen::VectorXcd rear =
        scaled(solution.rule, leaving(first, rule, sides.mode00, solution.rule));
    const Eigen::VectorXcd out = scaled(
        solution.rule, leaving(second, rule, applied(first.order0, sides.mode00), solution.rule));
    solution.leavingRear = unscaled(solution.rule, rear / rear.norm());
    solution.leavingOut = unscaled(solution.rule, out / out.norm());
  } else {
    solution.rule = rule;
    const Eigen::VectorXcd out = applied(first.order0, sides.mode00);
    const Eigen::VectorXcd rear = applied(second.order0, out);
    solution.leavingRear = unscaled(rule, rear / rear.norm());
    solution.leavingOut = unscaled(rule, out / out.norm());
  }
}

}  // namespace

RoundTripSolution solveRoundTrip(const ResonatorGeometry& geometry, int nodes, double spillAbove,
                                 const RoundTripSolution* coarser, bool leaving) {
  RoundTripSolution solution;
  solution.modeRule = radialRule(geometry.stop, nodes);
  const RadialRule& rule = solution.modeRule;
  const auto sides = std::make_shared<RoundTripSides>();
  sides->tube = collinsFactors(freeSpace(geometry.tube), rule, rule, kPhysicalWavelength);
  const KernelFactors& tube = sides->tube;
  // Without a spilled gap the round trip begins with the field leaving the
  // rear stop; with one, with the field arriving at it, so that each spill
  // meets the tube's kernel at once.
  const bool arrival = spilling(geometry, spillAbove);
  sides->arrival = arrival;
  sides->stop = geometry.stop;
  // From the rear stop to the output side and back, then the rear side (the
  // output side first where the round trip begins on leaving the rear stop).
  Side &first = sides->first, &second = sides->second;
  if (coarser) {
    solution.spillRear = coarser->spillRear;
    solution.spillOut = coarser->spillOut;
  }
  const bool large = nodes >= kBesideFrom;
  auto firstSide = [&] {
    side(first, geometry, rule, tube, arrival ? geometry.rear : geometry.out, arrival, spillAbove,
         arrival ? solution.spillRear : solution.spillOut);
  };
  auto secondSide = [&] {
    side(second, geometry, rule, tube, arrival ? geometry.out : geometry.rear, arrival, spillAbove,
         arrival ? solution.spillOut : solution.spillRear);
  };
  if (large) {
    runBoth(firstSide, secondSide);
  } else {
    firstSide();
    secondSide();
  }

  // The round trip's own Gaussian at the rear stop, where it has one, starts the
  // iteration near the wanted mode: u = r^m exp(i k r^2 / (2 q)).
  const Abcd length = freeSpace(geometry.tube);
  const Abcd trip = arrival ? length * gapSegment(geometry, geometry.out) * length *
                                  gapSegment(geometry, geometry.rear)
                            : roundTripSystem(geometry);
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
      start0[j] = interpolate(coarser->modeRule, coarser->mode00, rule.r[j]);
      start1[j] = interpolate(coarser->modeRule, coarser->mode01, rule.r[j]);
    }
  }
  start0 = scaled(rule, start0);
  start1 = scaled(rule, start1);

  auto roundTrip = [&](bool order1) {
    return [&first, &second, order1](const Eigen::VectorXcd& v) {
      return order1 ? applied(second.order1, applied(first.order1, v))
                    : applied(second.order0, applied(first.order0, v));
    };
  };
  solution.accuracy = arrival ? kSpilledAccuracy : kDirectAccuracy;
  auto solve = [&](bool order1, const Eigen::VectorXcd& start) {
    const Eigen::VectorXcd* gaussian = order1 ? &gaussian1 : &gaussian0;
    Eigenpair pair = dominantEigenpair(roundTrip(order1), start, 1e-12, coarser != nullptr,
                                       solution.accuracy, gaussian);
    if (pair.converged) return pair;
    Eigen::MatrixXcd whole = Eigen::MatrixXcd::Identity(nodes, nodes);
    for (const Side* part : {&first, &second})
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
  sides->mode00 = std::move(mode00.vector);
  if (leaving) {
    fillLeaving(solution, *sides);
  } else {
    solution.sides = sides;
  }
  return solution;
}

void leaveStops(RoundTripSolution& solution) {
  const std::shared_ptr<const RoundTripSides> sides = std::move(solution.sides);
  fillLeaving(solution, *sides);
}

}  // namespace hene
