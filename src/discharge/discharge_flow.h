#pragma once
// The discharge stage as one flow: the bore diameter, the search for the
// discharge of maximum gain, and its results. The dialogue is everything the
// stage shows and asks, so that the one flow serves the screens and a headless
// run alike.

#include "discharge/discharge_search.h"
#include "stage/navigation_state.h"

namespace hene {

struct DesignState;

class DischargeDialogue : public PassObserver {
 public:
  // The entry screen and the diameter prompt; returns D.
  virtual float askDiameter() = 0;
  // No physical optimum for that D (or no search for it). True: tell the user
  // and ask D again.
  virtual bool noOptimum() = 0;
  // The optimum found, and the prompt that leads to the resonator.
  virtual void results(const DesignState& state) = 0;
};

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
