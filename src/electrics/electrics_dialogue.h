#pragma once
// Everything the electrics stage shows and asks, so that one flow of the stage
// serves the screen dialogue and a headless run alike.

namespace hene {

struct DesignState;

class ElectricsDialogue {
 public:
  virtual ~ElectricsDialogue() = default;
  // Tube voltage, pump power, efficiency and the cathode area (worked out for
  // the screen, never stored), and the final menu; returns the answer.
  virtual float askResults(const DesignState& state, double cathodeArea) = 0;
};

}  // namespace hene
