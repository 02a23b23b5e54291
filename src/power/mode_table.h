#pragma once
// The longitudinal modes above threshold at one output-mirror transmission:
// the table (built once per pass), the relaxation of the mode intensities to
// the threshold, the dropping of dying modes and the total intensity.

namespace hene {

struct DesignState;
struct PowerWork;
class PowerObserver;

enum class TransmissionOutcome {
  Settled,       // intensitySum holds the total of the surviving modes
  AllDropped,    // every mode died out; intensitySum is 0
  TooManyModes,  // a side ran out of candidates and its outermost mode survived:
                 // modes beyond the table would oscillate too
  Unsettled,     // the relaxation did not settle within the bounds of PowerWork
};

// The settling band 0.95 <= r <= 1.05 and the dying condition (r < 0.95 and
// intensity at most 0.1), with the limits as exact decimals: a stored 0.95 lies
// below 0.95 and a stored 0.1 above 0.1. No float lies between a double literal
// and the decimal it stands for, so comparing in double is exact.
inline bool withinBand(float ratio) { return double(ratio) >= 0.95 && double(ratio) <= 1.05; }
inline bool dying(float ratio, float intensity) {
  return double(ratio) < 0.95 && double(intensity) <= 0.1;
}

// Reads L, Lr, modeArea and modeFactor of the design. On Settled and AllDropped
// one column of the intermediate table has been handed to the observer.
TransmissionOutcome evaluateTransmission(PowerWork& work, const DesignState& state, float T2,
                                         PowerObserver& observer);

}  // namespace hene
