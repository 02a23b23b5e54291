#pragma once
// The line-shape constants of a pass and the scan of the output-mirror
// transmission for the most power.

#include "power/mode_table.h"

namespace hene {

struct DesignState;
struct PowerWork;
class PowerObserver;

// From G, p, Kmax, L, Lr, loss00: the saturation intensity and the cavity loss
// (what the stage must check before going on: a negative loss has no meaning).
void setLosses(PowerWork& work, const DesignState& state);

// The Voigt parameter and its grid, the mode spacing, gainNorm and the
// round-trip gain; modeFactor = 1.
void setLineConstants(PowerWork& work, DesignState& state);

// The estimate of the best transmission into T2 and the first step. False when
// the estimate is negative: no transmission gives generation. Otherwise, for a
// multimode scan (modeFactor 1.5), the mode area is enlarged by 1.5^2.
bool startScan(PowerWork& work, DesignState& state);

enum class ScanOutcome {
  Completed,     // P and N hold the scan's result
  Abandoned,     // every mode dropped: P = 0, N = 1
  TooManyModes,  // the mode table cannot hold the modes above threshold
  Unsettled,     // a relaxation did not settle
};

struct ScanResult {
  ScanOutcome outcome;
  float bestT2;  // the best transmission (Completed and Abandoned)
};

// Steps T2 from the estimate until the power stops improving, one
// evaluateTransmission per point. A completed scan caps the mode area at the
// bore cross-section and sets P and N.
ScanResult scanTransmissions(PowerWork& work, DesignState& state, PowerObserver& observer);

}  // namespace hene
