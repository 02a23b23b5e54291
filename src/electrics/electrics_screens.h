#pragma once
// The electrics stage on the screen: the electrical parameters and the final menu.

#include "electrics/electrics_dialogue.h"

namespace hene {

class Console;

class ConsoleElectricsDialogue final : public ElectricsDialogue {
 public:
  explicit ConsoleElectricsDialogue(Console& console) : console_(console) {}

  float askResults(const DesignState& state, double cathodeArea) override;

 private:
  Console& console_;
};

}  // namespace hene
