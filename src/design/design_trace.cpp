/*
 * Turns a GainLine kept from a design's run into curve points: an offset in MHz, and the gain
 * there with or without the holes burnt by the modes.
 */
#include "design/design_trace.h"

#include <cmath>

#include "base/fault.h"
#include "power/coupling_scan.h"
#include "power/line_shape.h"
#include "power/power_observer.h"
#include "stage/power_physics.h"

namespace hene {

double offsetMHz(double normalisedOffset) {
  // The division by 1e6 takes Hz to MHz; an offset of sqrt(ln 2), about 0.8326, comes out as half
  // of dopplerWidth.
  return normalisedOffset * power_physics::dopplerWidth / (2 * std::sqrt(std::log(2.0))) / 1e6;
}

std::optional<double> unsaturatedGain(const GainLine& line, float x) {
  std::optional<double> gain;
  const auto fault = catchFault([&] {
    const IntegrationGrid grid = makeIntegrationGrid(line.voigtA);
    gain = double(lineShapeSum(grid, x)) * line.gainNorm;
  });
  if (fault) return std::nullopt;
  return gain;
}

std::optional<double> holeBurntGain(const GainLine& line, float x) {
  std::optional<double> gain;
  const auto fault = catchFault([&] {
    const IntegrationGrid grid = makeIntegrationGrid(line.voigtA);
    float progress = 0;
    NullPowerObserver nobody;
    // The count comes from modeOffset alone, so modeIntensity must be at least as long.
    gain = saturatedGain(grid, line.gainNorm, int(line.modeOffset.size()), line.modeOffset.data(),
                         line.modeIntensity.data(), x, progress, nobody);
  });
  if (fault) return std::nullopt;
  return gain;
}

}  // namespace hene
