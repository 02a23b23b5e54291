#pragma once
// The discharge stage as one flow: the bore diameter, the search for the
// discharge of maximum gain, and its results.

#include "stage/navigation_state.h"

namespace hene {

struct DesignState;
class DischargeDialogue;

// How the stage ended, for a headless run that wants to know why.
enum class DischargeStop {
  Results,          // the optimum was shown
  DiameterRefused,  // no search is tried for such a bore diameter
  NoOptimum,        // the search found no physical optimum
};

struct DischargeEnd {
  NavigationState next;
  DischargeStop stop;
};

// Ends with ResonatorInput after the results; a dialogue that declines to ask
// D again ends it with Discharge.
DischargeEnd runDischargeFlow(DischargeDialogue& dialogue, DesignState& state);

}  // namespace hene
