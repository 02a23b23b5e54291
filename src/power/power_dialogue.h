#pragma once
// Everything the power stage shows and asks, so that one flow of the stage
// serves the screen dialogue and a headless run alike.

#include "power/power_observer.h"

namespace hene {

struct DesignState;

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

}  // namespace hene
