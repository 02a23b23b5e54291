#pragma once
// The electrics stage as one flow: the electrical parameters of the discharge
// and the final menu. The dialogue is everything the stage shows and asks, so
// that the one flow serves the screens and a headless run alike.

#include "stage/navigation_state.h"

namespace hene {

struct DesignState;

class ElectricsDialogue {
 public:
  virtual ~ElectricsDialogue() = default;
  // Tube voltage, pump power, efficiency and the cathode area (worked out for
  // the screen, never stored), and the final menu; returns the answer.
  virtual float askResults(const DesignState& state, double cathodeArea) = 0;
};

struct ElectricsEnd {
  NavigationState next;  // Report (answer 1), Title (2) or Finish
  double cathodeArea;    // cm^2, as the screen shows it
};

// Stores Utr, Pn and efficiency.
ElectricsEnd runElectricsFlow(ElectricsDialogue& dialogue, DesignState& state);

}  // namespace hene
