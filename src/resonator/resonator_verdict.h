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
};

}  // namespace hene
