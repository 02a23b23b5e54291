#include "power/line_shape.h"

#include <algorithm>
#include <cmath>

#include "console/checked.h"
#include "power/power_observer.h"

namespace hene {

constexpr FaultPlaces place{41};  // this file's number in the fault report (README)

namespace {

constexpr double tLo = -2.0;
constexpr double tHi = 2.0;

// store() for the inner loops: the common case inline, the faults (overflow,
// invalid result) raised by store() itself at the caller's statement.
inline float storeHot(double value, Where where) {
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
  float S = 0;
  for (std::size_t j = 0; j < grid.t.size(); ++j) {
    const float d = store(grid.aSquared + squared(double(x) - grid.t[j]), place(8));
    S = store(S + divide(grid.weight[j], d, place(10)), place(9));
  }
  return S;
}

const double* HoleShapes::forTable(const IntegrationGrid& grid, int modeCount,
                                   const float* modeOffset) {
  const bool same = aSquared_ == grid.aSquared && t_ == grid.t &&
                    offsets_.size() == std::size_t(modeCount) &&
                    std::equal(offsets_.begin(), offsets_.end(), modeOffset);
  if (!same) {
    aSquared_ = grid.aSquared;
    t_ = grid.t;
    offsets_.assign(modeOffset, modeOffset + modeCount);
    values_.resize(grid.t.size() * std::size_t(modeCount));
    const double a2 = grid.aSquared;
    for (std::size_t j = 0; j < grid.t.size(); ++j) {
      const double t = grid.t[j];
      for (int m = 0; m < modeCount; ++m) {
        const double f = modeOffset[m];
        // Lorentzian denominators are at least a^2 > 0: no division check needed.
        values_[j * modeCount + m] = 1.0 / (a2 + squared(f - t)) + 1.0 / (a2 + squared(t + f));
      }
    }
  }
  return values_.data();
}

namespace {

// The saturation sum H of one grid point, every addition rounded to single in
// the order of the modes, each step checked: it raises the fault where it arises.
float checkedHoleSum(const double* shape, const float* modeIntensity, int modeCount) {
  float H = 0;
  for (int m = 0; m < modeCount; ++m)
    H = storeHot(H + double(modeIntensity[m]) * shape[m], place(11));
  return H;
}

// The same rounded sums for `count` consecutive grid points at once. Each sum
// is its own chain of roundings, so computing four side by side gives the same
// values while the processor overlaps the chains. Not checked: a value that is
// not finite is redone by checkedHoleSum, which raises the fault in its turn.
constexpr int holeBlock = 4;
void holeSums(const double* shape, const float* modeIntensity, int modeCount, int count, float* H) {
  if (count == holeBlock) {
    const double* s0 = shape;
    const double* s1 = s0 + modeCount;
    const double* s2 = s1 + modeCount;
    const double* s3 = s2 + modeCount;
    float h0 = 0, h1 = 0, h2 = 0, h3 = 0;
    for (int m = 0; m < modeCount; ++m) {
      const double intensity = modeIntensity[m];
      h0 = static_cast<float>(h0 + intensity * s0[m]);
      h1 = static_cast<float>(h1 + intensity * s1[m]);
      h2 = static_cast<float>(h2 + intensity * s2[m]);
      h3 = static_cast<float>(h3 + intensity * s3[m]);
    }
    H[0] = h0, H[1] = h1, H[2] = h2, H[3] = h3;
    return;
  }
  for (int k = 0; k < count; ++k) {
    float h = 0;
    const double* row = shape + k * modeCount;
    for (int m = 0; m < modeCount; ++m)
      h = static_cast<float>(h + double(modeIntensity[m]) * row[m]);
    H[k] = h;
  }
}

}  // namespace

float saturatedGain(const IntegrationGrid& grid, HoleShapes& holes, float gainNorm, int modeCount,
                    const float* modeOffset, const float* modeIntensity, float x,
                    float& progressCount, PowerObserver& observer) {
  const double* shape = holes.forTable(grid, modeCount, modeOffset);
  const double a2 = grid.aSquared;  // > 0 whenever the grid has a point
  const int points = static_cast<int>(grid.t.size());
  float S = 0;
  for (int first = 0; first < points; first += holeBlock) {
    const int count = std::min(holeBlock, points - first);
    float block[holeBlock];
    holeSums(shape + std::size_t(first) * modeCount, modeIntensity, modeCount, count, block);
    for (int k = 0; k < count; ++k) {
      const int j = first + k;
      const double t = grid.t[j];
      float H = block[k];
      if (!std::isfinite(H)) [[unlikely]]
        H = checkedHoleSum(shape + std::size_t(j) * modeCount, modeIntensity, modeCount);
      H = storeHot(a2 * H, place(12));
      const float d = storeHot(a2 + squared(double(x) - t), place(13));
      const double denominator = (double(H) + 1.0) * d;
      if (denominator == 0.0) [[unlikely]]
        divide(grid.weight[j], denominator, place(14));  // strongly negative intensities: fault 11
      S = storeHot(S + double(grid.weight[j]) / denominator, place(15));
      progressCount = storeHot(double(progressCount) + 1.0, place(16));
      observer.gridPointDone(progressCount);
    }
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
