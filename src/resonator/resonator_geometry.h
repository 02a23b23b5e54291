#pragma once
// Gaussian-beam geometry of the TEM00 mode of the two-mirror resonator, and
// the checks that the resonator is stable and its beam fits the bore.

#include "resonator/resonator_verdict.h"

namespace hene {

struct DesignState;

// From D, R1, R2, L and Lr: g1, g2, fresnelNumber, w0sq, z1, modeArea,
// fillRatio, Dp and DpRear, as far as the computation gets before the first
// rejection. Never returns LossOutOfRange.
ResonatorVerdict resonatorGeometry(DesignState& state);

// cm: the waist's distance from the rear mirror, R1 and R2 in m, Lr in cm.
double waistFromRearMirror(double R1, double R2, double Lr);

// theta from w0sq.
void beamDivergence(DesignState& state);

}  // namespace hene
