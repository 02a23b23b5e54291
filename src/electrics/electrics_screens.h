#pragma once
// The electrics stage on the screen: the electrical parameters and the final menu.

#include "electrics/electrics_flow.h"

namespace hene {

class Console;
struct DesignState;

class ConsoleElectricsDialogue final : public ElectricsDialogue {
 public:
  explicit ConsoleElectricsDialogue(Console& console) : console_(console) {}

  float askResults(const DesignState& state, double cathodeArea) override;

 private:
  Console& console_;
};

// Tube voltage, pump power, efficiency, cathode area and the final menu.
// Returns Report, Title or Finish.
NavigationState runElectricsStage(Console& console, DesignState& state);

}  // namespace hene
