#include "optimize/edge_coordinates.h"

#include <algorithm>
#include <cmath>

#include "batch/sweep_values.h"

namespace hene {

namespace {

constexpr double kCmPerM = 100;
// g = 1 - Lr/R on an asinh scale: near linear within this of the edge g = 0,
// logarithmic beyond, so that the few per mille next to it get their share.
constexpr double kNearEdge = 1e-4;

double stretched(double g) { return std::asinh(g / kNearEdge); }
double unstretched(double t) { return kNearEdge * std::sinh(t); }

}  // namespace

EdgeCoordinates::EdgeCoordinates(const InputBox& box, bool on, bool logRadii) : box_(box) {
  if (!on || !box.range(Input::Lr).free()) return;
  const InputRange& lr = box.range(Input::Lr);
  const std::vector<int>& free = box.freeInputs();
  for (std::size_t k = 0; k < free.size(); ++k) {
    if (free[k] != Input::R1 && free[k] != Input::R2) continue;
    const InputRange& r = box.range(free[k]);
    // A radius searched on a log scale spans long, nearly flat mirrors too,
    // where the edge is no guide; measured, the frame alone then misses
    // designs, so the search takes it there only beside the others.
    if (r.lo <= 0 || (box.logarithmic(free[k]) && !logRadii)) continue;
    ratios_.push_back(
        {k, free[k], double(lr.lo) / (kCmPerM * r.hi), double(lr.hi) / (kCmPerM * r.lo)});
  }
}

DesignInputs EdgeCoordinates::at(const std::vector<double>& point) const {
  DesignInputs inputs = box_.at(point);
  for (const Ratio& q : ratios_) {
    const double u = std::clamp(point[q.coordinate], 0.0, 1.0);
    const double tLo = stretched(1 - q.hi), tHi = stretched(1 - q.lo);
    const double ratio = 1 - unstretched(tLo + u * (tHi - tLo));
    const InputRange& r = box_.range(q.radius);
    inputs[q.radius] =
        std::clamp(typedFloat(double(inputs[Input::Lr]) / (kCmPerM * ratio)), r.lo, r.hi);
  }
  return inputs;
}

std::vector<double> EdgeCoordinates::pointOf(const DesignInputs& inputs) const {
  std::vector<double> point = box_.unitOf(inputs);
  for (const Ratio& q : ratios_) {
    const double ratio = double(inputs[Input::Lr]) / (kCmPerM * double(inputs[q.radius]));
    const double tLo = stretched(1 - q.hi), tHi = stretched(1 - q.lo);
    point[q.coordinate] = std::clamp((stretched(1 - ratio) - tLo) / (tHi - tLo), 0.0, 1.0);
  }
  return point;
}

}  // namespace hene
