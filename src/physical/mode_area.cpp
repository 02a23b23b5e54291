#include "physical/mode_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "converged/gauss_legendre.h"

namespace hene {

namespace {

// Planes whose wave left its stop this few Fresnel numbers ago or fewer are
// propagated; nearer the stop the area is the quadratic in sqrt(z) through the
// stop's own and two such planes (the edge's sqrt(z) term and its curvature).
constexpr double kNearFresnel = 25;
constexpr int kPanelPlanes = 6;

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

// The field at distance z from the stop it left, on the nodes of `rule`.
Eigen::VectorXcd propagated(const RadialRule& from, const Eigen::VectorXcd& field, double z,
                            const RadialRule& rule) {
  Eigen::VectorXcd samples(rule.r.size());
  for (std::size_t j = 0; j < rule.r.size(); ++j) samples[j] = interpolate(from, field, rule.r[j]);
  const OrderMatrices kernel =
      collinsMatrices(freeSpace(z), rule, rule, kPhysicalWavelength, false);
  return unscaled(rule, kernel.order0 * scaled(rule, samples));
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

double eigenmodeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution) {
  const double a = geometry.stop, length = geometry.tube;
  const double fresnelLength = a * a / kPhysicalWavelength;  // N(z) = this / z
  const RadialRule& rule = solution.rule;
  // The wave that left the far stop, as it arrives at each stop.
  const Eigen::VectorXcd atRear = propagated(rule, solution.leavingOut, length, rule);
  const Eigen::VectorXcd atOut = propagated(rule, solution.leavingRear, length, rule);
  auto plane = [&](double z) {
    const double nearest = std::min(z, length - z);
    const int nodes = std::max(16, static_cast<int>(std::ceil(3.7 * fresnelLength / nearest + 10)));
    const RadialRule planeRule = radialRule(a, nodes);
    const Eigen::VectorXcd forward = propagated(rule, solution.leavingRear, z, planeRule);
    const Eigen::VectorXcd backward = propagated(rule, solution.leavingOut, length - z, planeRule);
    Intensity intensity{planeRule.r, planeRule.w, std::vector<double>(nodes)};
    for (int j = 0; j < nodes; ++j) intensity.I[j] = std::norm(forward[j]) + std::norm(backward[j]);
    return area(intensity);
  };
  auto stopPlane = [&](const Eigen::VectorXcd& leaving, const Eigen::VectorXcd& arriving) {
    Intensity intensity{rule.r, rule.w, std::vector<double>(rule.r.size())};
    for (std::size_t j = 0; j < rule.r.size(); ++j)
      intensity.I[j] = std::norm(leaving[j]) + std::norm(arriving[j]);
    return area(intensity);
  };

  const double near = std::min(fresnelLength / kNearFresnel, length / 8);
  const GaussLegendre panelRule = gaussLegendre(kPanelPlanes);
  double sum = 0;
  // Each half of the tube from its stop: the near zone, then panels doubling in
  // sqrt(z) out to the middle.
  for (int end = 0; end < 2; ++end) {
    auto at = [&](double z) { return plane(end == 0 ? z : length - z); };
    const double stop =
        end == 0 ? stopPlane(solution.leavingRear, atRear) : stopPlane(solution.leavingOut, atOut);
    const double d1 = at(near) - stop, d2 = at(4 * near) - stop;
    sum += near * (stop + 5.0 / 6 * d1 - d2 / 12);
    double s = std::sqrt(near);
    const double middle = std::sqrt(length / 2);
    while (s < middle) {
      const double next = std::min(2 * s, middle);
      for (int p = 0; p < kPanelPlanes; ++p) {
        const double t = s + (next - s) * (panelRule.nodes[p] + 1) / 2;
        // dz = 2 t dt
        sum += (next - s) / 2 * panelRule.weights[p] * 2 * t * at(t * t);
      }
      s = next;
    }
  }
  return sum / length;
}

double modeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution) {
  const GaussianMode gaussian = gaussianMode(geometry);
  if (gaussian.area > 0 && geometry.stop >= 4 * gaussian.radiusRear &&
      geometry.stop >= 4 * gaussian.radiusOut)
    return gaussian.area;
  return eigenmodeArea(geometry, solution);
}

}  // namespace hene
