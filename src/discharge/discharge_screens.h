#pragma once
// The discharge stage on the screen: the entry screen with the diameter
// prompt, the pass line of the search, the refusal and the results.

#include "discharge/discharge_dialogue.h"

namespace hene {

class Console;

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

}  // namespace hene
