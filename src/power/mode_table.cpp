#include "power/mode_table.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "power/line_shape.h"
#include "power/power_observer.h"
#include "power/power_work.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {

constexpr FaultPlaces place{42};  // this file's number in the fault report (README)

namespace {

// Candidates per side: offsets 0 ... -25 spacings, and +1 ... +26.
constexpr int sideCandidates = PowerWork::sideCapacity / 2;

float gainAt(const PowerWork& work, float x) {
  return store(double(lineShapeSum(work.grid, x)) * work.gainNorm, place(1));
}

// Negative side from the centre outwards, reversed into ascending order, then
// the positive side on its own (the grid is not symmetric, so K may be even).
// A side whose every candidate qualifies keeps them all; the positive side is
// then held to one mode more than the negative one, so that the table keeps
// its mirror pairs. Such a table stands for modes it cannot hold (truncated).
void buildTable(PowerWork& work) {
  const int candidates = std::min(work.maxSide + 1, sideCandidates);
  int negativeCount = candidates;
  for (int k = 0; k < candidates; ++k) {
    const float x = store(double(-k) * work.modeSpacing, place(2));
    const float g = gainAt(work, x);
    if (work.thresholdGain > g) {
      negativeCount = k;
      break;
    }
    work.sideOffset[k] = x;
    work.sideGain[k] = g;
  }

  const int K = negativeCount;
  for (int k = 0; k < K; ++k) {
    work.modeOffset[k] = work.sideOffset[K - 1 - k];
    work.modeGain[k] = work.sideGain[K - 1 - k];
  }

  int positiveCount = candidates;
  for (int j = 0; j < candidates; ++j) {
    const float x = store(double(work.modeSpacing) * (j + 1), place(3));
    const float g = gainAt(work, x);
    if (work.thresholdGain > g) {
      positiveCount = j;
      break;
    }
    work.modeOffset[K + j] = x;
    work.modeGain[K + j] = g;
  }
  work.tableTruncated = negativeCount == candidates || positiveCount == candidates;
  if (positiveCount == candidates) positiveCount = std::min(positiveCount, negativeCount);

  work.modeCount = K + positiveCount;
  work.firstActive = 0;
  work.lastEntry = work.modeCount - 1;
  work.middleIndex = store((double(work.modeCount) - 1) / 2, place(4));
}

bool allDropped(const PowerWork& work) { return double(work.middleIndex) < work.firstActive; }

// k runs over the whole numbers from `first` up to middleIndex.
bool inLowerHalf(int k, const PowerWork& work) { return double(k) <= double(work.middleIndex); }

void setStartingIntensities(PowerWork& work, float Lr) {
  const double lengthFactor = ((double(Lr) * Lr * 0.0001) - (double(Lr) * 0.0236)) + 1.7;
  for (int k = work.firstActive; inLowerHalf(k, work); ++k) {
    work.modeIntensity[k] = store(lengthFactor * (double(work.unsaturatedRatio[k]) - 1), place(5));
    work.modeIntensity[work.modeCount - 1 - k] = work.modeIntensity[k];
  }
}

float saturatedGainAt(PowerWork& work, float x, PowerObserver& observer) {
  return saturatedGain(work.grid, work.holeShapes, work.gainNorm, work.modeCount,
                       work.modeOffset.data(), work.modeIntensity.data(), x, work.progressCount,
                       observer);
}

// One sweep over the lower half of the active range, mirrored to the upper
// half. False when every mode has been dropped.
bool relaxOnce(PowerWork& work, PowerObserver& observer) {
  work.unsettledCount = 0;
  const int mirror = work.modeCount - 1;
  for (int k = work.firstActive; inLowerHalf(k, work); ++k) {
    const float r = store(
        divide(saturatedGainAt(work, work.modeOffset[k], observer), work.thresholdGain, place(7)),
        place(6));
    work.saturatedRatio[k] = r;
    // With no intensity, or the gain exactly at threshold, the step is 0: the
    // quotient would otherwise be 0/0 at an entry that burns no hole.
    const double numerator = (double(r) - 1) * work.modeIntensity[k];
    const float s =
        numerator == 0
            ? 0.0f
            : store(2 * divide(numerator, double(work.unsaturatedRatio[k]) - r, place(9)),
                    place(8));
    work.modeIntensity[k] = store(double(s) + work.modeIntensity[k], place(10));
    work.modeIntensity[mirror - k] = work.modeIntensity[k];
    if (!withinBand(r)) ++work.unsettledCount;
    // Whichever entry dies, the outermost active pair leaves the range.
    if (dying(r, work.modeIntensity[k])) ++work.firstActive;
    if (allDropped(work)) return false;
  }
  return true;
}

void showColumn(const PowerWork& work, const DesignState& state, float T2,
                PowerObserver& observer) {
  const double factorSquared = double(state.modeFactor) * state.modeFactor;
  const double power = double(T2) * work.intensitySum * work.saturationIntensity * state.modeArea *
                       1000 * factorSquared;
  observer.tableColumnReady(work.tableColumn, 100 * double(T2), power);
}

TransmissionOutcome dropAll(PowerWork& work, const DesignState& state, float T2,
                            PowerObserver& observer) {
  work.intensitySum = 0;
  showColumn(work, state, T2, observer);
  return TransmissionOutcome::AllDropped;
}

}  // namespace

TransmissionOutcome evaluateTransmission(PowerWork& work, const DesignState& state, float T2,
                                         PowerObserver& observer) {
  work.thresholdGain =
      store(power_physics::thresholdGain(T2, work.cavityLoss, state.L, place(12)), place(11));
  if (!work.tableBuilt) buildTable(work);

  for (int k = work.firstActive; k <= work.lastEntry; ++k) {
    work.unsaturatedRatio[k] =
        store(divide(work.modeGain[k], work.thresholdGain, place(14)), place(13));
  }
  if (!work.tableBuilt) setStartingIntensities(work, state.Lr);

  if (allDropped(work)) return dropAll(work, state, T2, observer);
  long calls = 0;
  for (int sweep = 1;; ++sweep) {
    calls += std::max(0L, long(std::floor(work.middleIndex)) + 1 - work.firstActive);
    if (!relaxOnce(work, observer)) return dropAll(work, state, T2, observer);
    if (work.unsettledCount == 0) break;
    if (sweep >= work.sweepLimit && calls >= work.relaxationCallBudget)
      return TransmissionOutcome::Unsettled;
  }

  float sum = 0;
  for (int k = work.firstActive; inLowerHalf(k, work); ++k) {
    sum = store(sum + 2 * double(work.modeIntensity[k]), place(15));
  }
  work.intensitySum =
      store(sum - double(work.modeIntensity[wholeNumber(work.middleIndex, place(17))]), place(16));

  // The outermost entries of a truncated table still oscillate: so might the
  // modes beyond it, and the figures would leave them out.
  if (work.tableTruncated && work.firstActive == 0) return TransmissionOutcome::TooManyModes;

  showColumn(work, state, T2, observer);
  work.tableColumn += 7;
  work.tableBuilt = true;
  return TransmissionOutcome::Settled;
}

}  // namespace hene
