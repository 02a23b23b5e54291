#pragma once
// Everything the discharge stage shows and asks, so that one flow of the stage
// serves the screen dialogue and a headless run alike.

#include "discharge/discharge_search.h"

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

}  // namespace hene
