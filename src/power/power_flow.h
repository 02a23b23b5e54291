#pragma once
// The power stage as one flow: harmful loss, line constants, the TEM00 scan,
// the regime choice, the multimode re-scan and the results with their menu.
// The dialogue is everything the stage shows and asks, so that the one flow
// serves the screens and a headless run alike.

#include "power/power_observer.h"
#include "stage/navigation_state.h"

namespace hene {

struct DesignState;
struct PowerWork;

class PowerDialogue : public PowerObserver {
 public:
  // The stage screen and the harmful-loss prompt; returns G.
  virtual float askHarmfulLoss() = 0;
  // G gave a negative cavity loss. True: tell the user and ask G again.
  virtual bool negativeLoss() = 0;
  // No transmission gives generation; the answer is read and ignored.
  virtual void noGeneration() = 0;
  // The heading of the intermediate table, on a cleared screen.
  virtual void intermediateScreen(bool multimode) = 0;
  // The verdict and the question; returns the answer.
  virtual float askRegime(bool multimode) = 0;
  // The power results (the progress counter is reset after this, before the ask).
  virtual void resultsScreen(const DesignState& state) = 0;
  virtual float askResultsChoice() = 0;
  // The modes above threshold do not fit the mode table: the user is told and
  // chooses; 2 changes the resonator, anything else asks G again.
  virtual float tooManyModes() = 0;
  // A relaxation of the intensities did not settle; the same choice.
  virtual float unsettled() = 0;
};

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
