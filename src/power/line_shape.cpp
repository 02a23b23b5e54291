#include "power/line_shape.h"

#include <cmath>

#include "console/checked.h"
#include "power/power_observer.h"

namespace hene {

namespace {

constexpr double tLo = -2.0;
constexpr double tHi = 2.0;

// store() for the inner loops: the common case inline, the faults (overflow,
// invalid result) raised by store() itself at the caller's statement.
inline float storeHot(double value, Where where = Where::current()) {
  const float stored = static_cast<float>(value);
  if (!std::isfinite(stored)) [[unlikely]]
    return store(value, where);
  return stored;
}

inline double squared(double value) { return value * value; }

}  // namespace

IntegrationGrid makeIntegrationGrid(float voigtA) {
  IntegrationGrid grid;
  grid.voigtA = voigtA;
  grid.aSquared = double(voigtA) * voigtA;
  const float n = store(divide(tHi - tLo, voigtA));
  const float h = store(divide(tHi - tLo, n));
  // j counts in single precision and is compared with the stored n; below 2^24
  // an integer counter gives the same values.
  for (long j = 0; double(float(j)) <= double(n); ++j) {
    const float t = store(double(float(j)) * h + (double(h) / 2 + tLo));
    grid.t.push_back(t);
    grid.weight.push_back(store(exponential(-(double(t) * t))));
  }
  return grid;
}

float lineShapeSum(const IntegrationGrid& grid, float x) {
  float S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    const float d = store(grid.aSquared + squared(double(x) - grid.t[j]));
    S = store(S + divide(grid.weight[j], d));
  }
  return S;
}

float saturatedGain(const IntegrationGrid& grid, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer) {
  const double a2 = grid.aSquared;  // > 0 whenever the grid has a point
  float S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    const double t = grid.t[j];
    float H = 0;
    for (int m = 0; m < modeCount; ++m) {
      const double f = modeOffset[m];
      // Lorentzian denominators are at least a^2 > 0: no division check needed.
      H = storeHot(H + double(modeIntensity[m]) *
                           (1.0 / (a2 + squared(f - t)) + 1.0 / (a2 + squared(t + f))));
    }
    H = storeHot(a2 * H);
    const float d = storeHot(a2 + squared(double(x) - t));
    const double denominator = (double(H) + 1.0) * d;
    if (denominator == 0.0) [[unlikely]]
      divide(grid.weight[j], denominator);  // strongly negative intensities: fault 11
    S = storeHot(S + double(grid.weight[j]) / denominator);
    progressCount = storeHot(double(progressCount) + 1.0);
    observer.gridPointDone(progressCount);
  }
  return store(double(S) * gainNorm);
}

}  // namespace hene
