#include "optimize/edge_coordinates.h"

#include <algorithm>

namespace hene {

namespace {

constexpr int kR1 = 1, kR2 = 2, kLr = 4;
constexpr double kCmPerM = 100;

}  // namespace

EdgeCoordinates::EdgeCoordinates(const InputBox& box, bool on) : box_(box) {
  if (!on || !box.range(kLr).free()) return;
  const InputRange& lr = box.range(kLr);
  const std::vector<int>& free = box.freeInputs();
  for (std::size_t k = 0; k < free.size(); ++k) {
    if (free[k] != kR1 && free[k] != kR2) continue;
    const InputRange& r = box.range(free[k]);
    if (r.lo <= 0) continue;
    ratios_.push_back(
        {k, free[k], double(lr.lo) / (kCmPerM * r.hi), double(lr.hi) / (kCmPerM * r.lo)});
  }
}

DesignInputs EdgeCoordinates::at(const std::vector<double>& point) const {
  DesignInputs inputs = box_.at(point);
  for (const Ratio& q : ratios_) {
    const double u = std::clamp(point[q.coordinate], 0.0, 1.0);
    const double ratio = q.lo + u * (q.hi - q.lo);
    const InputRange& r = box_.range(q.radius);
    inputs[q.radius] = std::clamp(typedFloat(double(inputs[kLr]) / (kCmPerM * ratio)), r.lo, r.hi);
  }
  return inputs;
}

std::vector<double> EdgeCoordinates::pointOf(const DesignInputs& inputs) const {
  std::vector<double> point = box_.unitOf(inputs);
  for (const Ratio& q : ratios_) {
    const double ratio = double(inputs[kLr]) / (kCmPerM * double(inputs[q.radius]));
    point[q.coordinate] = std::clamp((ratio - q.lo) / (q.hi - q.lo), 0.0, 1.0);
  }
  return point;
}

}  // namespace hene
