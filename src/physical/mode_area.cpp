#include "physical/mode_area.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "base/spare_threads.h"
#include "converged/gauss_legendre.h"

namespace hene {

namespace {

// Planes whose wave left its stop this few Fresnel numbers ago or fewer are
// propagated; nearer the stop the area is the quartic in s = sqrt(z) through the
// stop's own and four planes out to 2.5 times that s (the edge's sqrt(z) term,
// the beam's own z and z^2).
constexpr double kNearFresnel = 25;  // per unit of refinement
// Nor is the near zone longer than the tube over this per unit of refinement,
// between 12.5 (its last knot within the half tube) and 30 (beyond which the
// Fresnel limit above shrinks it as the refinement grows): the quartic through
// knots out to the half tube (L / 12.5 at refinement 2) was up to 1e-3 off at
// tube Fresnel numbers of 2.5 to 13, to L / 30 within 8e-5 of a finer integral.
constexpr double kNearTube = 15;
constexpr int kPanelPlanes = 6;  // per unit of refinement
// A plane's nodes per unit of its Fresnel number (and 10 more): one field
// carried once, not an eigenproblem's many passes, whose nodes go below 3.7 to
// garbage; 3 moves the area by less than 3e-5 from 3.7 on the stability-edge
// designs (refinement 4 as reference), where 2.5 moves it by 1e-3.
constexpr double kPlaneNodes = 3;

// The Gaussian's radius^2 where 1/q = inverse (Im > 0).
double gaussianRadius2(std::complex<double> inverseQ) {
  return kPhysicalWavelength / (std::numbers::pi * inverseQ.imag());
}

struct Intensity {
  std::vector<double> r, w, I;  // nodes, weights, the two waves' sum
};

double area(const Intensity& plane) {
  double power = 0, square = 0;
  for (std::size_t j = 0; j < plane.r.size(); ++j) {
    const double dA = 2 * std::numbers::pi * plane.r[j] * plane.w[j];
    power += plane.I[j] * dA;
    square += plane.I[j] * plane.I[j] * dA;
  }
  return power * power / square;
}

// Both leaving fields' scaled samples on the nodes of `rule`, as two columns:
// interpolate()'s sums, their terms shared by the two fields.
Eigen::MatrixXcd resampled(const RadialRule& from, const Eigen::VectorXcd& first,
                           const Eigen::VectorXcd& second, const RadialRule& rule) {
  Eigen::MatrixXcd samples(rule.r.size(), 2);
  for (std::size_t i = 0; i < rule.r.size(); ++i) {
    std::complex<double> numerator0 = 0, numerator1 = 0;
    double denominator = 0;
    bool onNode = false;
    for (std::size_t j = 0; j < from.r.size(); ++j) {
      const double difference = rule.r[i] - from.r[j];
      if (difference == 0) {
        numerator0 = first[j], numerator1 = second[j], denominator = 1, onNode = true;
        break;
      }
      const double term = from.barycentric[j] / difference;
      numerator0 += term * first[j];
      numerator1 += term * second[j];
      denominator += term;
    }
    const double scale = std::sqrt(rule.w[i] * rule.r[i]);
    samples(i, 0) = scale * (onNode ? numerator0 : numerator0 / denominator);
    samples(i, 1) = scale * (onNode ? numerator1 : numerator1 / denominator);
  }
  return samples;
}

// A plane's node count from what it asks for: beyond 256 on a ladder of steps
// of a sixteenth (rounded to 16), so that the planes' rules, whose building
// grows as the square of their size, recur across designs.
int planeSize(int wanted) {
  int size = std::max(16, wanted);
  if (size <= 256) return size;
  int rung = 256;
  while (rung < size) rung += 16 * std::max(1, rung / 256);
  return rung;
}

}  // namespace

GaussianMode gaussianMode(const ResonatorGeometry& geometry) {
  GaussianMode mode;
  auto inverseQ = [](const Abcd& trip) {
    const double half = (trip.A + trip.D) / 2;
    if (!(std::fabs(half) < 1) || trip.B == 0) return std::complex<double>(0, 0);
    const double imaginary = std::sqrt(1 - half * half) / std::fabs(trip.B);
    return std::complex<double>((trip.D - trip.A) / (2 * trip.B), imaginary);
  };
  const Abcd fromRear = roundTripSystem(geometry);
  const std::complex<double> rear = inverseQ(fromRear);
  // From the output stop: the same round trip begun half-way.
  const Abcd tube = freeSpace(geometry.tube);
  const Abcd outGap = freeSpace(geometry.gap) * mirror(geometry.out) * freeSpace(geometry.gap);
  const Abcd rearGap = freeSpace(geometry.gap) * mirror(geometry.rear) * freeSpace(geometry.gap);
  const std::complex<double> out = inverseQ(outGap * tube * rearGap * tube);
  if (rear.imag() <= 0 || out.imag() <= 0) return mode;
  mode.radiusRear = std::sqrt(gaussianRadius2(rear));
  mode.radiusOut = std::sqrt(gaussianRadius2(out));
  // q = zeta - i zR from the waist; w^2 = lambda (zeta^2 + zR^2) / (pi zR), whose
  // mean over zeta from zeta1 to zeta1 + L is exact.
  const std::complex<double> q = 1.0 / rear;
  const double zeta = q.real(), rayleigh = -q.imag(), length = geometry.tube;
  mode.area = kPhysicalWavelength / rayleigh *
              (rayleigh * rayleigh + zeta * zeta + zeta * length + length * length / 3);
  return mode;
}

double eigenmodeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution,
                     double refinement, int panelPlanes) {
  const double nearFresnel = kNearFresnel * refinement;
  if (panelPlanes <= 0)
    panelPlanes = std::max(1, static_cast<int>(std::lround(kPanelPlanes * refinement)));
  const double a = geometry.stop, length = geometry.tube;
  const double fresnelLength = a * a / kPhysicalWavelength;  // N(z) = this / z
  const RadialRule& rule = solution.rule;
  // The wave that left the far stop, as it arrives at each stop.
  Eigen::MatrixXcd leavingSamples(rule.r.size(), 2);
  leavingSamples.col(0) = scaled(rule, solution.leavingRear);
  leavingSamples.col(1) = scaled(rule, solution.leavingOut);
  const Eigen::MatrixXcd arriving =
      collinsAppliedFast(freeSpace(length), rule, rule, kPhysicalWavelength, leavingSamples);
  const Eigen::VectorXcd atRear = unscaled(rule, arriving.col(1));
  const Eigen::VectorXcd atOut = unscaled(rule, arriving.col(0));
  // The planes d from the rear stop and d from the output stop (d up to half the
  // tube) share their two kernels, over d and over L - d.
  const int solutionNodes = static_cast<int>(rule.r.size());
  const double tubeFresnel = fresnelLength / length;
  struct PlaneNodes {
    int near, far, out;  // the near and far waves' inputs, the intensity's nodes
  };
  // Never fewer inputs than the solution's nodes, which resolve the leaving
  // fields (their edges and the gaps' ripple): the planes of the mid tube,
  // whose own Fresnel number asks for a few tens, were 1.6e-3 off on a tube of
  // Fresnel number 1.3 whose fields take 57, and the area 1.3e-4. Where the
  // kernel asks for no more, the inputs are the solution's own nodes, its
  // fields not resampled. The near waves (over d) need as many inputs as the
  // plane's Fresnel number asks; the far ones (over L - d >= L / 2) as many
  // as their own asks. The intensity is read on the plane's own count, which
  // moves it by 1e-6.
  auto planeNodes = [&](double d) {
    const int own = planeSize(static_cast<int>(std::ceil(kPlaneNodes * fresnelLength / d + 10)));
    const int farOwn = static_cast<int>(std::ceil(kPlaneNodes * fresnelLength / (length - d) + 10));
    PlaneNodes nodes;
    nodes.near = std::max(own, solutionNodes);
    nodes.far = farOwn > solutionNodes ? std::min(nodes.near, planeSize(farOwn)) : solutionNodes;
    // The intensity is read on a third of the nodes (no fewer than the
    // solution's) where the tube's Fresnel number is 15 or more: on eight
    // stability-edge designs of Fresnel number 27 to 60 the area is within
    // 5.8e-5 of a finer integral (a quarter: 9.3e-5, all: 3.7e-5 at 1.5
    // times the cost); at Fresnel numbers near 1 it moves by 2e-4 and is not
    // done.
    nodes.out = tubeFresnel >= 15
                    ? std::min(nodes.near, std::max(solutionNodes, (nodes.near + 2) / 3))
                    : own;
    return nodes;
  };
  // The rules the planes ask for beyond the solution's, each built once, and
  // the leaving fields resampled once onto those that take inputs.
  struct Inputs {
    RadialRule rule;
    Eigen::MatrixXcd samples;
  };
  std::map<int, Inputs> inputs;
  std::map<int, RadialRule> outputs;
  auto input = [&](int nodes) -> const Inputs* {
    if (nodes == solutionNodes) return nullptr;
    return &inputs.at(nodes);
  };
  auto planes = [&](double d) {
    const PlaneNodes nodes = planeNodes(d);
    const Inputs* near = input(nodes.near);
    const Inputs* far = input(nodes.far);
    const RadialRule& nearRule = near ? near->rule : rule;
    const RadialRule& target = nodes.out == nodes.near      ? nearRule
                               : nodes.out == solutionNodes ? rule
                                                            : outputs.at(nodes.out);
    const Eigen::MatrixXcd nearWaves = collinsAppliedFast(
        freeSpace(d), nearRule, target, kPhysicalWavelength, near ? near->samples : leavingSamples);
    const Eigen::MatrixXcd farWaves =
        collinsAppliedFast(freeSpace(length - d), far ? far->rule : rule, target,
                           kPhysicalWavelength, far ? far->samples : leavingSamples);
    const Eigen::VectorXcd nearRear = unscaled(target, nearWaves.col(0));
    const Eigen::VectorXcd nearOut = unscaled(target, nearWaves.col(1));
    const Eigen::VectorXcd farRear = unscaled(target, farWaves.col(0));
    const Eigen::VectorXcd farOut = unscaled(target, farWaves.col(1));
    Intensity fromRear{target.r, target.w, std::vector<double>(target.r.size())};
    Intensity fromOut = fromRear;
    for (std::size_t j = 0; j < target.r.size(); ++j) {
      fromRear.I[j] = std::norm(nearRear[j]) + std::norm(farOut[j]);
      fromOut.I[j] = std::norm(nearOut[j]) + std::norm(farRear[j]);
    }
    return area(fromRear) + area(fromOut);
  };
  auto stopPlane = [&](const Eigen::VectorXcd& leaving, const Eigen::VectorXcd& arriving) {
    Intensity intensity{rule.r, rule.w, std::vector<double>(rule.r.size())};
    for (std::size_t j = 0; j < rule.r.size(); ++j)
      intensity.I[j] = std::norm(leaving[j]) + std::norm(arriving[j]);
    return area(intensity);
  };

  const double tubeBound = std::clamp(kNearTube * refinement, 12.5, 30.0);
  const double near = std::min(fresnelLength / nearFresnel, length / tubeBound);
  const GaussLegendre panelRule = gaussLegendre(panelPlanes);
  // The near zone's weights: the integral of A dz = 2 s A ds over [0, sqrt(near)]
  // of the polynomial through the five values.
  const double sNear = std::sqrt(near);
  const double knots[5] = {0, sNear, 1.5 * sNear, 2 * sNear, 2.5 * sNear};
  double nearWeights[5] = {0, 0, 0, 0, 0};
  for (int p = 0; p < panelPlanes; ++p) {
    const double t = sNear * (panelRule.nodes[p] + 1) / 2;
    for (int k = 0; k < 5; ++k) {
      double lagrange = 1;
      for (int other = 0; other < 5; ++other)
        if (other != k) lagrange *= (t - knots[other]) / (knots[k] - knots[other]);
      nearWeights[k] += sNear / 2 * panelRule.weights[p] * 2 * t * lagrange;
    }
  }
  // Each half of the tube from its stop: the near zone, then panels doubling in
  // sqrt(z) out to the middle. The planes are independent: they may run on
  // borrowed threads, and are summed in this order.
  std::vector<double> weights, distances;
  for (int k = 1; k < 5; ++k) {
    weights.push_back(nearWeights[k]);
    distances.push_back(knots[k] * knots[k]);
  }
  double s = std::sqrt(near);
  const double middle = std::sqrt(length / 2);
  while (s < middle) {
    const double next = std::min(2 * s, middle);
    for (int p = 0; p < panelPlanes; ++p) {
      const double t = s + (next - s) * (panelRule.nodes[p] + 1) / 2;
      weights.push_back((next - s) / 2 * panelRule.weights[p] * 2 * t);  // dz = 2 t dt
      distances.push_back(t * t);
    }
    s = next;
  }
  for (double d : distances) {
    const PlaneNodes nodes = planeNodes(d);
    for (int count : {nodes.near, nodes.far})
      if (count != solutionNodes && !inputs.contains(count)) {
        Inputs& made = inputs[count];
        made.rule = radialRule(a, count);
        made.samples = resampled(rule, solution.leavingRear, solution.leavingOut, made.rule);
      }
    if (nodes.out != solutionNodes && nodes.out != nodes.near && !outputs.contains(nodes.out))
      outputs.emplace(nodes.out, radialRule(a, nodes.out));
  }
  std::vector<double> areas(distances.size());
  runEach(static_cast<int>(distances.size()),
          [&](int i) { areas[std::size_t(i)] = planes(distances[std::size_t(i)]); });
  double sum = nearWeights[0] *
               (stopPlane(solution.leavingRear, atRear) + stopPlane(solution.leavingOut, atOut));
  for (std::size_t i = 0; i < areas.size(); ++i) sum += weights[i] * areas[i];
  return sum / length;
}

namespace {

// A spilled gap's fields leave its stop on as many nodes as its kernel takes
// inputs (3.7 a unit of its Fresnel number), more than they need: on two
// thirds of them (no fewer than the eigenproblem's) the area moves by less
// than 1.2e-6 on 24 such designs of tube Fresnel number 0.9 to 7.7 (on a half,
// by up to 2e-4), and every plane's inputs, floored at the fields' nodes, are
// fewer. Fields on the eigenproblem's own nodes are kept: where the tube sets
// their count, two thirds were 3.6e-4 off.
constexpr double kSpilledFieldShare = 2.0 / 3;

// The leaving fields on fewer nodes, where a spilled gap gave them more than
// they need; else `solution` itself. The area reads only these.
const RoundTripSolution& trimmed(const RoundTripSolution& solution, RoundTripSolution& fewer) {
  const int nodes = static_cast<int>(solution.rule.r.size());
  // On the planes' ladder, whose rules recur.
  const int needed = planeSize(std::max(static_cast<int>(solution.modeRule.r.size()),
                                        static_cast<int>(std::ceil(kSpilledFieldShare * nodes))));
  if (needed >= nodes) return solution;
  fewer.rule = radialRule(solution.rule.radius, needed);
  const Eigen::MatrixXcd samples =
      resampled(solution.rule, solution.leavingRear, solution.leavingOut, fewer.rule);
  fewer.leavingRear = unscaled(fewer.rule, samples.col(0));
  fewer.leavingOut = unscaled(fewer.rule, samples.col(1));
  return fewer;
}

}  // namespace

double modeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution) {
  const GaussianMode gaussian = gaussianMode(geometry);
  if (gaussian.area > 0 && geometry.stop >= 4 * gaussian.radiusRear &&
      geometry.stop >= 4 * gaussian.radiusOut)
    return gaussian.area;
  RoundTripSolution fewer;
  const RoundTripSolution& fields = trimmed(solution, fewer);
  // A tube of high Fresnel number needs planes of many nodes but few of them:
  // at N >= 15 a quarter of the planes (three a panel) agree with four times
  // as many to 1.2e-5 on the stability-edge designs, at a sixth of the cost
  // (the near zone's end is the tube's there, whatever the refinement).
  const double tubeFresnel = geometry.stop * geometry.stop / (kPhysicalWavelength * geometry.tube);
  if (tubeFresnel >= 15) return eigenmodeArea(geometry, fields, 0.5);
  // Where the near zone ends at the tube's bound (L / 30, tube Fresnel numbers
  // from 5/3) its two panels take six planes each, not twelve, at 60 % of the
  // cost: on 39 designs of Fresnel number 5/3 to 15 the area moves by up to
  // 9e-5 either way, its rms distance to a finer integral the same (2.2e-5),
  // its worst 7.9e-5 against 5.6e-5. Below, where the Fresnel limit ends the
  // near zone and more panels follow, six a panel were up to 7e-4 off.
  const bool tubeBound = tubeFresnel / (2 * kNearFresnel) >= 1 / (2 * kNearTube);
  return eigenmodeArea(geometry, fields, 2, tubeBound ? 6 : 0);
}

}  // namespace hene
