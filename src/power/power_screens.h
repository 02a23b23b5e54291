#pragma once
// The power stage on the screen: its prompts, the intermediate table with the
// progress line, the regime question and the results.

#include "power/power_dialogue.h"

namespace hene {

class Console;

class ConsolePowerDialogue final : public PowerDialogue {
 public:
  explicit ConsolePowerDialogue(Console& console) : console_(console) {}

  void gridPointDone(float progressCount) override;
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
  Console& console_;
  bool lossWasNegative_ = false;
};

}  // namespace hene
