#pragma once
// The power stage as one flow: harmful loss, line constants, the TEM00 scan,
// the regime choice, the multimode re-scan and the results with their menu.

#include "stage/navigation_state.h"

namespace hene {

struct DesignState;
struct PowerWork;
class PowerDialogue;

// How the stage ended, for a headless run that wants to know why.
enum class PowerStop {
  Results,         // the results screen was answered
  NoGeneration,    // the estimate was negative
  RegimeRejected,  // answer 2 to the regime question
  TooManyModes,    // more modes above threshold than the table holds
  Unsettled,       // a relaxation did not settle
  NegativeLoss,    // the dialogue declined to ask G again
};

struct PowerEnd {
  NavigationState next;
  PowerStop stop;
};

PowerEnd runPowerFlow(PowerDialogue& dialogue, DesignState& state, PowerWork& work);

}  // namespace hene
