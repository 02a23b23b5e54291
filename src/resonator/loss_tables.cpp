#include "resonator/loss_tables.h"

#include <cstddef>

#include "base/checked.h"
#include "base/fault.h"

namespace hene {

constexpr FaultPlaces place{33};  // this file's number in the fault report (README)

namespace {

// The g grid, then the thresholds with mode outermost, then branch, then level,
// the column innermost. Float literals: each decimal goes straight to single
// precision. In branch 1 the g = 0 column repeats the g = 1 column; it is never
// looked up, because the flat-mirror argument is never below 0.5.
constexpr float kReferenceList[104] = {
    0.0f,
    0.5f,
    0.8f,
    0.9f,
    0.95f,
    0.98f,
    0.99f,
    1.0f,
    // TEM00, symmetric
    -0.3f,
    -0.2f,
    -0.08f,
    -0.02f,
    0.06f,
    0.11f,
    0.135f,
    0.19f,
    -0.13f,
    0.01f,
    0.16f,
    0.3f,
    0.42f,
    0.6f,
    0.71f,
    0.95f,
    -0.03f,
    0.12f,
    0.3f,
    0.46f,
    0.6f,
    0.9f,
    1.1f,
    1.65f,
    // TEM00, one flat mirror
    0.19f,
    -0.08f,
    0.02f,
    0.06f,
    0.12f,
    0.157f,
    0.17f,
    0.19f,
    0.93f,
    0.12f,
    0.26f,
    0.41f,
    0.53f,
    0.67f,
    0.75f,
    0.93f,
    1.63f,
    0.24f,
    0.4f,
    0.58f,
    0.72f,
    0.95f,
    1.1f,
    1.63f,
    // TEM01, symmetric
    -0.13f,
    -0.01f,
    0.12f,
    0.2f,
    0.3f,
    0.38f,
    0.41f,
    0.5f,
    0.0f,
    0.15f,
    0.34f,
    0.46f,
    0.57f,
    0.75f,
    0.88f,
    1.21f,
    0.09f,
    0.24f,
    0.43f,
    0.57f,
    0.73f,
    1.1f,
    1.35f,
    1.9f,
    // TEM01, one flat mirror
    0.52f,
    0.12f,
    0.2f,
    0.3f,
    0.37f,
    0.42f,
    0.46f,
    0.52f,
    1.22f,
    0.28f,
    0.41f,
    0.57f,
    0.7f,
    0.85f,
    0.98f,
    1.22f,
    1.92f,
    0.34f,
    0.51f,
    0.72f,
    0.84f,
    1.2f,
    1.42f,
    1.92f,
};

// The curve of a mode between total loss and the 10 % point.
struct ModeCurve {
  float anchorLevel;
  float anchorOffset;
  float lowerLimit;  // log10 of the Fresnel number at and below which all is lost
};

constexpr ModeCurve kTem00Curve{0.8097f, 0.802f, -1.5f};
constexpr ModeCurve kTem01Curve{0.8f, 0.8f, -1.0f};

constexpr LossTables loadedTables() {
  LossTables tables;
  std::size_t next = 0;
  for (float& g : tables.gGrid) g = kReferenceList[next++];
  for (auto& mode : tables.lossThresholds)
    for (auto& branch : mode)
      for (auto& level : branch)
        for (float& value : level) value = kReferenceList[next++];
  return tables;
}

constexpr LossTables kReferenceTables = loadedTables();

}  // namespace

const LossTables& referenceLossTables() { return kReferenceTables; }

float tableLoss(int mode, int branch, float gArg, float fresnelNumber) {
  // No caller passes anything else; guard the table indices and the grid range.
  if (mode < 0 || mode > 1 || branch < 0 || branch > 1 || !(gArg >= 0.0f && gArg <= 1.0f)) {
    raiseFault(fault::invalidOperation, place(1));
  }
  const ModeCurve curve = mode == 1 ? kTem01Curve : kTem00Curve;
  const auto& columns = kReferenceTables.lossThresholds[mode][branch];
  const auto& grid = kReferenceTables.gGrid;

  // Thresholds at gArg: a grid value is used exactly (equality is tested before
  // "greater"), otherwise interpolated from the column below.
  float x[3] = {0, 0, 0};
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (grid[i] == gArg) {
      for (int k = 0; k < 3; ++k) x[k] = columns[k][i];
      break;
    }
    if (grid[i] > gArg) {
      for (int k = 0; k < 3; ++k) {
        const double slope = divide(double(columns[k][i]) - columns[k][i - 1],
                                    double(grid[i]) - grid[i - 1], place(2));
        x[k] = store((double(gArg) - grid[i - 1]) * slope + columns[k][i - 1], place(3));
      }
      break;
    }
  }
  const float x1 = x[0], x2 = x[1], x3 = x[2];

  const float X = store(ln(fresnelNumber, place(5)) * 0.434294481, place(4));

  const float d12 = store(double(x1) - x2, place(6));
  const float d21 = store(double(x2) - x1, place(7));
  const float d32 = store(double(x3) - x2, place(8));
  const float d23 = store(double(x2) - x3, place(9));
  const float d13 = store(double(x1) - x3, place(10));
  const float d31 = store(double(x3) - x1, place(11));
  const float d1L = store(double(x1) - curve.lowerLimit, place(12));

  float y;
  if (X >= x3) {
    // Beyond the 0.1 % point: straight on through the 1 % and 0.1 % points.
    y = store(-(divide(double(X) - x2, d32, place(14)) + 2), place(13));
  } else if (X < curve.lowerLimit) {
    y = 0;
  } else if (X < x1) {
    // Power law from total loss up to the 10 % point.
    const double t = divide(double(X) - curve.lowerLimit, d1L, place(15));
    const double e =
        -double(curve.anchorLevel) *
        power(ln(divide(curve.anchorOffset, d1L, place(18)), place(17)) * 0.43429, -1, place(16));
    y = store(-power(t, e, place(20)), place(19));
  } else {
    // The parabola through (x1, -1), (x2, -2), (x3, -3).
    const double a = double(X) - x1, b = double(X) - x2, c = double(X) - x3;
    y = store(-(divide(c * b, double(d13) * d12, place(22)) +
                divide(2 * a * c, double(d23) * d21, place(23)) +
                divide(3 * a * b, double(d32) * d31, place(24))),
              place(21));
  }
  return store(power(10, y, place(26)), place(25));
}

}  // namespace hene
