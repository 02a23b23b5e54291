#pragma once
// The power stage without a screen, for sweeps over many designs: fixed
// answers, nothing shown, the same numbers as the dialogue.

#include <vector>

#include "power/power_dialogue.h"
#include "power/power_flow.h"

namespace hene {

struct DesignState;
struct PowerWork;

// One column of the intermediate table, as the dialogue would show it.
struct ScanColumn {
  bool multimode = false;  // of the multimode re-scan
  double transmissionPercent = 0;
  double powerMw = 0;
};

class HeadlessPowerDialogue final : public PowerDialogue {
 public:
  // With `record`, every column of the intermediate table is kept there.
  HeadlessPowerDialogue(float G, float regimeAnswer, float resultsAnswer,
                        std::vector<ScanColumn>* record = nullptr)
      : G_(G), regimeAnswer_(regimeAnswer), resultsAnswer_(resultsAnswer), record_(record) {}

  void progressAdvanced(float) override {}
  void tableColumnReady(int, double transmissionPercent, double powerMw) override {
    ++columns_;
    if (record_) record_->push_back({multimodeScan_, transmissionPercent, powerMw});
  }

  float askHarmfulLoss() override { return G_; }
  bool negativeLoss() override { return false; }
  void noGeneration() override {}
  void intermediateScreen(bool multimode) override {
    ++scans_;
    multimodeScan_ = multimode;
  }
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
  std::vector<ScanColumn>* record_;
  bool multimodeScan_ = false;
  int scans_ = 0;
  int columns_ = 0;
  bool multimodeVerdict_ = false;
};

// One pass through the power stage with the given answers; with `record`,
// the columns of the intermediate table are kept there.
PowerEnd runPowerHeadless(DesignState& state, PowerWork& work, float G, float regimeAnswer = 1,
                          float resultsAnswer = 0, std::vector<ScanColumn>* record = nullptr);

}  // namespace hene
