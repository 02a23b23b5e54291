#pragma once
// The power stage without a screen, for sweeps over many designs: fixed
// answers, nothing shown, the same numbers as the dialogue.

#include "power/power_dialogue.h"
#include "power/power_flow.h"

namespace hene {

struct DesignState;
struct PowerWork;

class HeadlessPowerDialogue final : public PowerDialogue {
 public:
  HeadlessPowerDialogue(float G, float regimeAnswer, float resultsAnswer)
      : G_(G), regimeAnswer_(regimeAnswer), resultsAnswer_(resultsAnswer) {}

  void progressAdvanced(float) override {}
  void tableColumnReady(int, double, double) override { ++columns_; }

  float askHarmfulLoss() override { return G_; }
  bool negativeLoss() override { return false; }
  void noGeneration() override {}
  void intermediateScreen(bool) override { ++scans_; }
  float askRegime(bool multimode) override {
    multimodeVerdict_ = multimode;
    return regimeAnswer_;
  }
  void resultsScreen(const DesignState&) override {}
  float askResultsChoice() override { return resultsAnswer_; }
  float tooManyModes() override { return 2; }  // never asks G again: the run ends
  float unsettled() override { return 2; }

  int scans() const { return scans_; }
  int columns() const { return columns_; }
  bool multimodeVerdict() const { return multimodeVerdict_; }

 private:
  float G_, regimeAnswer_, resultsAnswer_;
  int scans_ = 0;
  int columns_ = 0;
  bool multimodeVerdict_ = false;
};

// One pass through the power stage with the given answers.
PowerEnd runPowerHeadless(DesignState& state, PowerWork& work, float G, float regimeAnswer = 1,
                          float resultsAnswer = 0);

}  // namespace hene
