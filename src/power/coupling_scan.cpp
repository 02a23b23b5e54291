/*
 * Searches for the output-mirror transmission T2 that gives the most power, by stepping from an
 * estimate and comparing neighbouring points. The calls build on one another through PowerWork:
 * setLosses gives the cavity loss, setLineConstants the round-trip gain and the grid, startScan
 * turns these into T2 and a first step, and scanTransmissions walks from there. Results go to
 * DesignState, where T2 is left at the last point tried; the best point is returned separately.
 */
#include "power/coupling_scan.h"

#include "base/checked.h"
#include "power/line_shape.h"
#include "power/power_work.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {

constexpr FaultPlaces place{43};  // this file's number in the fault report (README)

namespace {

namespace physics = power_physics;

double sqrtLn2() { return physics::sqrtLn2(place(2), place(1)); }

// A completed scan has gone one step too far, so the best point is one step back. In state 2 the
// stored step is minus twice the original: from 4.797 % with a step of 0.959 %, the scan ends at
// 3.838 % with -1.919 %, and 3.838 + 0.959 gives the estimate back.
float bestTransmission(const PowerWork& work, const DesignState& state) {
  if (work.scanState == 2) return store(double(state.T2) - double(work.t2Step) / 2, place(3));
  return store(double(state.T2) - work.t2Step, place(4));
}

void completeScan(PowerWork& work, DesignState& state) {
  const double boreArea = physics::boreCrossSection(state.D);
  // The cap has to come before the power, which is computed from the capped area.
  if (boreArea < double(state.modeArea)) state.modeArea = store(boreArea, place(5));
  state.P = store(physics::outputPowerMw(work.saturationIntensity, work.bestPower, state.modeArea),
                  place(6));
  // Each counted entry of the lower half stands for itself and its mirror.
  int counted = 0;
  for (int k = work.firstActive; double(k) <= double(work.middleIndex); ++k) {
    if (double(work.saturatedRatio[k]) >= 0.95) ++counted;
  }
  // The centre is its own mirror, so one is taken off the doubled count: 3 entries counted up to
  // the middle give 5 modes.
  state.N = store(2 * double(counted) - 1, place(7));
}

}  // namespace

void setLosses(PowerWork& work, const DesignState& state) {
  work.saturationIntensity = store(physics::saturationIntensity(state.p), place(8));
  work.cavityLoss = store(physics::tem00CavityLoss(state.G, state.loss00), place(9));
}

void setLineConstants(PowerWork& work, DesignState& state) {
  const float homogeneousWidth = store(physics::homogeneousWidth(state.p), place(10));
  const float dopplerWidth = store(physics::dopplerWidth, place(11));
  work.voigtA =
      store(physics::voigtA(homogeneousWidth, dopplerWidth, sqrtLn2(), place(13)), place(12));
  work.grid = makeIntegrationGrid(work.voigtA);
  work.modeSpacing = store(
      physics::modeSpacing(state.Lr, dopplerWidth, sqrtLn2(), place(16), place(15)), place(14));
  // This needs the grid made above. With no intensity, saturatedGain adds up the same sum at the
  // centre, so the division makes the unsaturated gain there equal to Kmax.
  work.gainNorm = store(divide(state.Kmax, lineShapeSum(work.grid, 0.0f), place(18)), place(17));
  work.roundTripGain = store(physics::roundTripGain(state.Kmax, state.L), place(19));
  state.modeFactor = 1;
}

bool startScan(PowerWork& work, DesignState& state) {
  // Optimum coupling sqrt(g l) - l of a homogeneous line, lowered when gain
  // and loss are close.
  const double lowering =
      1 - exponential(-0.5 * divide(work.roundTripGain, work.cavityLoss, place(21)), place(20));
  const double homogeneousOptimum =
      power(double(work.cavityLoss) * work.roundTripGain, 0.5, place(22)) - work.cavityLoss;
  state.T2 = store(lowering * homogeneousOptimum, place(23));
  work.t2Step = store(double(state.T2) / 5, place(24));
  // Tested before the area is touched, so a refused scan leaves modeArea alone. Zero passes, with
  // a step of zero. The enlargement below multiplies the current area, so a second call for the
  // same scan would apply it twice.
  if (state.T2 < 0) return false;
  if (isMultimode(state)) state.modeArea = store(physics::multimodeArea(state.modeArea), place(25));
  return true;
}

ScanResult scanTransmissions(PowerWork& work, DesignState& state, PowerObserver& observer) {
  work.scanState = 0;
  TransmissionOutcome outcome = evaluateTransmission(work, state, state.T2, observer);
  if (outcome == TransmissionOutcome::Settled) {
    // Points are compared by T2 times the intensity sum; the conversion to milliwatts waits for
    // completeScan.
    work.bestPower = store(double(state.T2) * work.intensitySum, place(26));
    for (bool stepAgain = true; stepAgain;) {
      state.T2 = store(double(work.t2Step) + state.T2, place(27));
      outcome = evaluateTransmission(work, state, state.T2, observer);
      if (outcome != TransmissionOutcome::Settled) break;
      work.newPower = store(double(state.T2) * work.intensitySum, place(28));
      const bool better = work.newPower > work.bestPower;
      const bool worse = work.newPower < work.bestPower;
      // Cleared first, so that equal power ends the scan in every state.
      stepAgain = false;
      switch (work.scanState) {
        case 0:  // first step up from the estimate
          if (better) {
            work.scanState = 1;
            work.bestPower = work.newPower;
            stepAgain = true;
          } else if (worse) {
            // The doubled step back jumps over the estimate, which is already known: from estimate
            // + s it lands on estimate - s.
            work.t2Step = store(-2 * double(work.t2Step), place(29));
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
            // Back to single steps, still downwards because the sign is kept; from here on it is
            // an ordinary climb.
            work.t2Step = store(double(work.t2Step) / 2, place(30));
            work.scanState = 1;
            work.bestPower = work.newPower;
            stepAgain = true;
          }
          break;
      }
    }
  }

  // The last evaluation decides, even after good points: AllDropped at a later step discards the
  // power found so far and skips the cap on the area.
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
