#pragma once
// The resonator stage on the screen: the input screen and its rejections, the
// failed generation condition and the result screen.

#include "resonator/resonator_flow.h"

namespace hene {

class Console;
struct DesignState;

class ConsoleResonatorDialogue final : public ResonatorDialogue {
 public:
  explicit ConsoleResonatorDialogue(Console& console) : console_(console) {}

  // Asks R1, R2, L and Lr on a fresh screen; once a resonator is accepted the
  // cursor stands on row 16, column 1.
  void askResonator(DesignState& state) override;
  // Written below the input lines; the answer to the last line is ignored.
  bool rejected(ResonatorVerdict verdict) override;
  // No clearing and no cursor move: the line follows the last input line.
  void noGeneration() override;
  void tem00Results(const DesignState& state) override;
  float askTem01Results(const DesignState& state, float tem01Diameter) override;

 private:
  Console& console_;
};

// Resonator input (until accepted), losses, generation condition and result
// screen. Returns ResonatorInput, ChangeInputs (the generation condition
// fails: the loop runs that menu) or Power.
NavigationState runResonatorStage(Console& console, DesignState& state);

}  // namespace hene
