#include "power/line_shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/checked.h"
#include "power/hole_sums.h"
#include "power/power_observer.h"

namespace hene {

constexpr FaultPlaces place{41};  // this file's number in the fault report (README)

namespace {

constexpr double tLo = -2.0;
constexpr double tHi = 2.0;

inline double squared(double value) { return value * value; }

}  // namespace

IntegrationGrid makeIntegrationGrid(float voigtA) {
  IntegrationGrid grid;
  grid.voigtA = voigtA;
  grid.aSquared = double(voigtA) * voigtA;
  const float n = store(divide(tHi - tLo, voigtA, place(2)), place(1));
  const float h = store(divide(tHi - tLo, n, place(4)), place(3));
  // j counts in single precision and is compared with the stored n; below 2^24
  // an integer counter gives the same values.
  for (long j = 0; double(float(j)) <= double(n); ++j) {
    const float t = store(double(float(j)) * h + (double(h) / 2 + tLo), place(5));
    grid.t.push_back(t);
    grid.weight.push_back(store(exponential(-(double(t) * t), place(7)), place(6)));
  }
  return grid;
}

float lineShapeSum(const IntegrationGrid& grid, float x) {
  // Unchecked first; a value that is not finite or a zero denominator is
  // looked for once at the end, and then the checked loop raises the fault at
  // its own point.
  bool usable = true;
  float S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    const float d = static_cast<float>(grid.aSquared + squared(double(x) - grid.t[j]));
    usable &= std::isfinite(d) & (d != 0.0f);
    S = static_cast<float>(S + double(grid.weight[j]) / d);
  }
  if (usable && std::isfinite(S)) [[likely]]
    return S;
  S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    const float d = store(grid.aSquared + squared(double(x) - grid.t[j]), place(8));
    S = store(S + divide(grid.weight[j], d, place(10)), place(9));
  }
  return S;
}

const double* HoleShapes::forTable(const IntegrationGrid& grid, int modeCount,
                                   const float* modeOffset) {
  // Asked at every call: the bits are compared, which is quick and never
  // takes two different offsets for the same.
  const bool same = aSquared_ == grid.aSquared && t_.size() == grid.t.size() &&
                    offsets_.size() == std::size_t(modeCount) &&
                    std::memcmp(t_.data(), grid.t.data(), t_.size() * sizeof(float)) == 0 &&
                    std::memcmp(offsets_.data(), modeOffset, offsets_.size() * sizeof(float)) == 0;
  if (!same) {
    aSquared_ = grid.aSquared;
    t_ = grid.t;
    offsets_.assign(modeOffset, modeOffset + modeCount);
    const std::size_t stride = HoleShapes::stride(grid.t.size());
    values_.assign(stride * std::size_t(modeCount), 0.0);
    const double a2 = grid.aSquared;
    for (int m = 0; m < modeCount; ++m) {
      const double f = modeOffset[m];
      double* row = values_.data() + std::size_t(m) * stride;
      for (std::size_t j = 0; j < grid.t.size(); ++j) {
        const double t = grid.t[j];
        // Lorentzian denominators are at least a^2 > 0: no division check needed.
        row[j] = 1.0 / (a2 + squared(f - t)) + 1.0 / (a2 + squared(t + f));
      }
    }
  }
  return values_.data();
}

namespace {

// The same sum S one grid point at a time with every step checked: it raises
// the fault where it arises, after the points before it have been counted
// and shown. Run only when the fast sum met a value that is not finite or a
// zero denominator.
float checkedSum(const IntegrationGrid& grid, const double* shape, std::size_t stride,
                 int modeCount, const float* modeIntensity, float x, float& progressCount,
                 PowerObserver& observer) {
  const double a2 = grid.aSquared;
  float S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    float H = 0;
    for (int m = 0; m < modeCount; ++m)
      H = store(H + double(modeIntensity[m]) * shape[std::size_t(m) * stride + j], place(11));
    H = store(a2 * H, place(12));
    const float d = store(a2 + squared(double(x) - grid.t[j]), place(13));
    const double denominator = (double(H) + 1.0) * d;
    // Strongly negative intensities can make the denominator 0: fault 11.
    S = store(S + divide(grid.weight[j], denominator, place(14)), place(15));
    progressCount = store(double(progressCount) + 1.0, place(16));
    observer.progressAdvanced(progressCount);
  }
  return S;
}

// progressCount advanced once per point, as a float: a whole count stops at
// 2^24, where adding one rounds back to it.
float advanced(float count, std::size_t points) {
  constexpr double last = 16777216.0;  // 2^24
  if (count >= 0 && double(count) <= last && count == std::floor(count))
    return float(std::min(double(count) + double(points), last));
  for (std::size_t j = 0; j < points; ++j) count = store(double(count) + 1.0, place(18));
  return count;
}

}  // namespace

float saturatedGain(const IntegrationGrid& grid, HoleShapes& holes, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer) {
  const std::size_t points = grid.t.size();
  if (points == 0) return store(0.0 * gainNorm, place(19));
  const double* shape = holes.forTable(grid, modeCount, modeOffset);
  const std::size_t stride = HoleShapes::stride(points);
  float* H = holes.sums(stride);
  holeSums()(shape, stride, modeIntensity, modeCount, H);

  // The rest of each point, and the running sum in the order of the points.
  // Whatever could fault is only noted, and looked at once at the end.
  const double a2 = grid.aSquared;  // > 0 whenever the grid has a point
  bool finite = true;
  float S = 0;
  for (std::size_t j = 0; j < points; ++j) {
    const float Hj = static_cast<float>(a2 * H[j]);
    const float d = static_cast<float>(a2 + squared(double(x) - grid.t[j]));
    const double denominator = (double(Hj) + 1.0) * d;
    finite &= std::isfinite(Hj);  // noted without a branch
    finite &= std::isfinite(d);
    finite &= denominator != 0.0;
    S = static_cast<float>(S + double(grid.weight[j]) / denominator);
  }
  if (finite && std::isfinite(S)) [[likely]] {
    progressCount = advanced(progressCount, points);
    observer.progressAdvanced(progressCount);
  } else {
    S = checkedSum(grid, shape, stride, modeCount, modeIntensity, x, progressCount, observer);
  }
  return store(double(S) * gainNorm, place(17));
}

float saturatedGain(const IntegrationGrid& grid, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer) {
  HoleShapes holes;
  return saturatedGain(grid, holes, gainNorm, modeCount, modeOffset, modeIntensity, x,
                       progressCount, observer);
}

}  // namespace hene
