#pragma once
// The discharge stage on the screen: the entry screen with the diameter
// prompt, the pass line of the search, the refusal and the results.

#include "discharge/discharge_flow.h"

namespace hene {

class Console;
struct DesignState;

class ConsoleDischargeDialogue final : public DischargeDialogue {
 public:
  explicit ConsoleDischargeDialogue(Console& console) : console_(console) {}

  // The same line at the same place once per pass: the user sees the search is alive.
  void passStarted(const PassState&) override;

  float askDiameter() override;
  bool noOptimum() override;
  void results(const DesignState& state) override;

 private:
  Console& console_;
};

// Asks for D, searches for the discharge of maximum gain, shows the result.
// Always returns ResonatorInput.
NavigationState runDischargeStage(Console& console, DesignState& state);

}  // namespace hene
