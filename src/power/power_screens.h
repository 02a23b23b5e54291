#pragma once
// The power stage on the screen: its prompts, the intermediate table with the
// progress line, the regime question and the results.

#include "power/power_flow.h"

namespace hene {

class Console;
struct DesignState;
struct PowerWork;

class ConsolePowerDialogue final : public PowerDialogue {
 public:
  explicit ConsolePowerDialogue(Console& console) : console_(console) {}

  void progressAdvanced(float progressCount) override;
  void tableColumnReady(int tableColumn, double transmissionPercent, double powerMw) override;

  float askHarmfulLoss() override;
  bool negativeLoss() override;
  void noGeneration() override;
  void intermediateScreen(bool multimode) override;
  float askRegime(bool multimode) override;
  void resultsScreen(const DesignState& state) override;
  float askResultsChoice() override;
  float tooManyModes() override;
  float unsettled() override;

 private:
  // The progress line: "Идут вычисления" at row 20, column 20; the print zone
  // after it puts the counter at column 43.
  static constexpr int progressRow = 20;
  static constexpr int progressColumn = 20;

  Console& console_;
  bool lossWasNegative_ = false;
};

// Parasitic loss, transmission scan, regime choice and power results.
// Returns Title, ResonatorInput, ChangeInputs or Electrics. `work` lives for the
// whole program (its progress counter carries over between passes).
NavigationState runPowerStage(Console& console, DesignState& state, PowerWork& work);

}  // namespace hene
