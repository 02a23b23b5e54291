#include "power/coupling_scan.h"

#include "console/checked.h"
#include "frame/design_state.h"
#include "power/line_shape.h"
#include "power/power_work.h"

namespace hene {

namespace {

constexpr double homogeneousWidthPerMmHg = 160000000.0;  // Hz
constexpr double dopplerWidth = 1500000000.0;            // Hz
constexpr double speedOfLight = 30000000000.0;           // cm/s

double sqrtLn2() { return power(ln(2.0), 0.5); }

float bestTransmission(const PowerWork& work, const DesignState& state) {
  if (work.scanState == 2) return store(double(state.T2) - double(work.t2Step) / 2);
  return store(double(state.T2) - work.t2Step);
}

void completeScan(PowerWork& work, DesignState& state) {
  const double boreArea = (double(state.D) * state.D * 3.14) / 4;
  if (boreArea < double(state.modeArea)) state.modeArea = store(boreArea);
  state.P = store(((double(work.saturationIntensity) * work.bestPower) * state.modeArea) * 1000);
  // Each counted entry of the lower half stands for itself and its mirror.
  int counted = 0;
  for (int k = work.firstActive; double(k) <= double(work.middleIndex); ++k) {
    if (double(work.saturatedRatio[k]) >= 0.95) ++counted;
  }
  state.N = store(2 * double(counted) - 1);
}

}  // namespace

void setLosses(PowerWork& work, const DesignState& state) {
  work.saturationIntensity = store(((double(state.p) * 0.5) + 6.7) * state.p);
  work.cavityLoss = store((double(state.G) / 100) + state.loss00);
}

void setLineConstants(PowerWork& work, DesignState& state) {
  const float homogeneousWidth = store(double(state.p) * homogeneousWidthPerMmHg);
  const float dopplerWidthStored = store(dopplerWidth);
  work.voigtA = store(sqrtLn2() * divide(homogeneousWidth, dopplerWidthStored));
  work.grid = makeIntegrationGrid(work.voigtA);
  work.modeSpacing = store(divide(divide(speedOfLight, state.Lr), dopplerWidthStored) * sqrtLn2());
  work.gainNorm = store(divide(state.Kmax, lineShapeSum(work.grid, 0.0f)));
  work.roundTripGain = store((double(state.Kmax) * 2) * state.L);
  state.modeFactor = 1;
}

bool startScan(PowerWork& work, DesignState& state) {
  // Optimum coupling sqrt(g l) - l of a homogeneous line, lowered when gain
  // and loss are close.
  const double lowering = 1 - exponential(-0.5 * divide(work.roundTripGain, work.cavityLoss));
  const double homogeneousOptimum =
      power(double(work.cavityLoss) * work.roundTripGain, 0.5) - work.cavityLoss;
  state.T2 = store(lowering * homogeneousOptimum);
  work.t2Step = store(double(state.T2) / 5);
  if (state.T2 < 0) return false;
  if (state.modeFactor == 1.5f) state.modeArea = store(1.5 * 1.5 * state.modeArea);
  return true;
}

ScanResult scanTransmissions(PowerWork& work, DesignState& state, PowerObserver& observer) {
  work.scanState = 0;
  TransmissionOutcome outcome = evaluateTransmission(work, state, state.T2, observer);
  if (outcome == TransmissionOutcome::Settled) {
    work.bestPower = store(double(state.T2) * work.intensitySum);
    for (bool stepAgain = true; stepAgain;) {
      state.T2 = store(double(work.t2Step) + state.T2);
      outcome = evaluateTransmission(work, state, state.T2, observer);
      if (outcome != TransmissionOutcome::Settled) break;
      work.newPower = store(double(state.T2) * work.intensitySum);
      const bool better = work.newPower > work.bestPower;
      const bool worse = work.newPower < work.bestPower;
      stepAgain = false;
      switch (work.scanState) {
        case 0:  // first step up from the estimate
          if (better) {
            work.scanState = 1;
            work.bestPower = work.newPower;
            stepAgain = true;
          } else if (worse) {
            work.t2Step = store(-2 * double(work.t2Step));
            work.scanState = 2;
            stepAgain = true;
          }
          break;
        case 1:  // climbing
          if (better) {
            work.bestPower = work.newPower;
            stepAgain = true;
          }
          break;
        default:  // reversed once
          if (better) {
            work.t2Step = store(double(work.t2Step) / 2);
            work.scanState = 1;
            work.bestPower = work.newPower;
            stepAgain = true;
          }
          break;
      }
    }
  }

  switch (outcome) {
    case TransmissionOutcome::TooManyModes:
      return {ScanOutcome::TooManyModes, 0};
    case TransmissionOutcome::Unsettled:
      return {ScanOutcome::Unsettled, 0};
    case TransmissionOutcome::AllDropped:
      state.P = 0;
      state.N = 1;
      return {ScanOutcome::Abandoned, bestTransmission(work, state)};
    case TransmissionOutcome::Settled:
      break;
  }
  completeScan(work, state);
  return {ScanOutcome::Completed, bestTransmission(work, state)};
}

}  // namespace hene
