#pragma once
// The resonator stage as one flow: the input until a resonator is accepted,
// the TEM00 loss, the generation condition, the divergence, the TEM01 loss and
// the result screen with its menu.

#include "resonator/resonator_verdict.h"
#include "stage/navigation_state.h"

namespace hene {

struct DesignState;
class ResonatorDialogue;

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
