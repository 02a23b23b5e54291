#pragma once
// The physics of the output power, written once for both models that compute
// it: the dialogue's power stage and the converged model. Each formula runs in
// double, in the order written; the dialogue rounds what it stores to single
// precision, the converged model keeps the doubles. An operation that can
// fault takes the caller's place, so that a fault names the caller's statement.

#include "base/checked.h"

namespace hene::power_physics {

inline constexpr double homogeneousWidthPerMmHg = 160000000.0;  // Hz
inline constexpr double dopplerWidth = 1500000000.0;            // Hz, full width at half maximum
inline constexpr double speedOfLight = 30000000000.0;           // cm/s
inline constexpr double boreAreaPi = 3.14;  // pi as the bore cross-section takes it
inline constexpr double multimodeWidening =
    1.5;                                     // beam diameter with TEM01 beside TEM00, over TEM00's
inline constexpr double regimeSlope = 0.32;  // of the regime threshold over ln(ratio00)
inline constexpr double regimeOffset = 0.05;

// W/cm^2 at the pressure p (mm Hg).
constexpr double saturationIntensity(double p) { return ((p * 0.5) + 6.7) * p; }

// The harmful loss G, given in %, as a round-trip loss (natural-log units).
constexpr double harmfulLoss(double G) { return G / 100; }

// Round-trip losses without the output coupling.
constexpr double tem00CavityLoss(double G, double loss00) { return harmfulLoss(G) + loss00; }
constexpr double multimodeCavityLoss(double G, double loss00, double loss01) {
  return (loss00 + loss01) + harmfulLoss(G);
}

constexpr double homogeneousWidth(double p) { return p * homogeneousWidthPerMmHg; }

// The factor between the Doppler width and the offset units of the line,
// x = 2 sqrt(ln 2) (nu - nu0) / dnuD.
inline double sqrtLn2(Place lnAt, Place rootAt) { return power(ln(2.0, lnAt), 0.5, rootAt); }

// The Voigt damping parameter a.
inline double voigtA(double homogeneousWidth, double dopplerWidth, double sqrtLn2, Place at) {
  return sqrtLn2 * divide(homogeneousWidth, dopplerWidth, at);
}

// One longitudinal-mode spacing c/(2 Lr) in the offset units: 3e10/Lr is
// twice the spacing, and the units carry the factor 2.
inline double modeSpacing(double Lr, double dopplerWidth, double sqrtLn2, Place perLengthAt,
                          Place perWidthAt) {
  return divide(divide(speedOfLight, Lr, perLengthAt), dopplerWidth, perWidthAt) * sqrtLn2;
}

constexpr double roundTripGain(double Kmax, double L) { return (Kmax * 2) * L; }

// The gain per cm a mode needs at the output coupling T2: the round-trip loss
// spread over the double pass through the tube.
inline double thresholdGain(double T2, double cavityLoss, double L, Place at) {
  return divide(T2 + cavityLoss, L * 2, at);
}

// The mode area never exceeds the bore cross-section.
constexpr double boreCrossSection(double D) { return (D * D * boreAreaPi) / 4; }
constexpr double multimodeArea(double modeArea) {
  return multimodeWidening * multimodeWidening * modeArea;
}

// mW from the output coupling times the intracavity intensity (in units of
// the saturation intensity) over the mode area.
constexpr double outputPowerMw(double saturationIntensity, double couplingTimesIntensity,
                               double area) {
  return ((saturationIntensity * couplingTimesIntensity) * area) * 1000;
}

// The regime test: TEM01 oscillates beside TEM00 when its gain-to-loss ratio
// reaches the threshold that the ratio of TEM00 sets.
constexpr double totalLoss(double G, double modeLoss, double T2) {
  return (harmfulLoss(G) + modeLoss) + T2;
}
inline double gainToLossRatio(double Kmax, double L, double totalLoss, Place at) {
  return divide(roundTripGain(Kmax, L), totalLoss, at);
}
inline double regimeThreshold(double ratio00, Place lnAt, Place powerAt) {
  return power(10, (ln(ratio00, lnAt) * regimeSlope) + regimeOffset, powerAt);
}
constexpr bool multimodeRegime(double regimeThreshold, double ratio01) {
  return regimeThreshold <= ratio01;
}

}  // namespace hene::power_physics
