#pragma once

namespace hene {

// Whether an entered resonator is taken, and if not, which rejection screen
// tells the user why.
enum class ResonatorVerdict {
  Accepted,
  Unstable,
  ModeTooLarge,
  RearBeamTooLarge,  // also a zero waist
  OutputBeamTooLarge,
  ConvexMirror,    // a negative radius: a beam formula would need the root of a negative number
  LossOutOfRange,  // a blended diffraction loss outside 0..1
  // Both radii positive, yet a beam formula meets the root of a negative
  // number: single-precision rounding has put g1 g2 just inside 1 while the
  // resonator lies at the edge of stability (R1 + R2 = Lr/100, say).
  StabilityLimit,
};

}  // namespace hene
