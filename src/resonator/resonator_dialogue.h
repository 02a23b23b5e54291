#pragma once
// Everything the resonator stage shows and asks, so that one flow of the stage
// serves the screen dialogue and a headless run alike.

#include "resonator/resonator_verdict.h"

namespace hene {

struct DesignState;

class ResonatorDialogue {
 public:
  virtual ~ResonatorDialogue() = default;

  // The input screen: stores R1, R2, L and Lr in the record as each is answered.
  virtual void askResonator(DesignState& state) = 0;
  // An entered resonator is not taken. True: tell the user why and ask again.
  virtual bool rejected(ResonatorVerdict verdict) = 0;
  // The generation condition fails: the line below the inputs, from the cursor
  // (the change-inputs menu follows it).
  virtual void noGeneration() = 0;
  // The result screen down to the TEM00 lines; diffLoss and misLoss are still
  // those of TEM00.
  virtual void tem00Results(const DesignState& state) = 0;
  // The TEM01 lines, with the TEM01 beam diameter, and the menu; returns the answer.
  virtual float askTem01Results(const DesignState& state, float tem01Diameter) = 0;

  // How far the computation got, for a run that records it; the screens show
  // nothing for these. The geometry is worked out as far as the verdict (the
  // diffraction loss range not yet checked):
  virtual void geometryComputed(ResonatorVerdict) {}
  // ... and loss00 is stored.
  virtual void tem00LossComputed() {}
};

}  // namespace hene
