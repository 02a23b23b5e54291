#pragma once
// Per-pass diffraction loss, misalignment loss and round-trip loss of the
// TEM00 (mode 0) and TEM01 (mode 1) modes of an accepted resonator.

namespace hene {

struct DesignState;

// The table losses of the symmetric and the flat-mirror family, blended by how
// unequal g1 and g2 are. Reads g1, g2 and fresnelNumber; writes nothing.
float blendedDiffractionLoss(const DesignState& state, int mode);

// Whether the blended loss of both modes lies in 0..1. Far beyond the tables
// (|g| well above 1) the blend extrapolates out of that range.
bool diffractionLossesInRange(const DesignState& state);

// Misalignment loss from the current diffLoss and the beam at the far tube end.
float misalignmentLoss(const DesignState& state);

// What the misalignment loss reads, in double: D and L, Lr in cm, R1 and R2 in
// m, z1 (the waist from the rear mirror) in cm, and the per-pass diffraction
// loss of the mode.
struct MisalignmentGeometry {
  double D = 0, R1 = 0, R2 = 0, L = 0, Lr = 0, z1 = 0, diffLoss = 0;
};
// The same formula with every term kept in double: the physical model's.
double misalignmentLoss(const MisalignmentGeometry& geometry);

// Sets diffLoss and misLoss of the mode and returns its round-trip loss
// (natural-log units). A misalignment loss of 1 or more is an arithmetic fault.
float modeLoss(DesignState& state, int mode);

}  // namespace hene
