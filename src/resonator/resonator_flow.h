#pragma once
// The resonator stage as one flow: the input until a resonator is accepted,
// the TEM00 loss, the generation condition, the divergence, the TEM01 loss and
// the result screen with its menu. The dialogue is everything the stage shows
// and asks, so that the one flow serves the screens and a headless run alike.

#include "resonator/resonator_verdict.h"
#include "stage/navigation_state.h"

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
};

// How the stage ended, for a headless run that wants to know why.
enum class ResonatorStop {
  Results,       // the result screen was answered
  Rejected,      // the dialogue declined to ask a rejected resonator again
  NoGeneration,  // the generation condition fails
};

struct ResonatorEnd {
  NavigationState next;  // ResonatorInput, ChangeInputs or Power
  ResonatorStop stop;
  ResonatorVerdict verdict;  // the rejection, for Rejected
};

ResonatorEnd runResonatorFlow(ResonatorDialogue& dialogue, DesignState& state);

}  // namespace hene
