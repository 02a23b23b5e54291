#pragma once
// Small helpers shared by the tests of the power stage.

#include <functional>
#include <vector>

#include "power/power_flow.h"
#include "power/power_observer.h"
#include "stage/design_state.h"

namespace hene::testing {

// The worked design: p = 1.83 mm Hg, Kmax = 0.0029/cm, a 40 cm tube in a 45 cm
// resonator, 1 % harmful loss, loss00 = 0.01, loss01 well above (single-mode;
// three transmissions).
inline DesignState workedDesign() {
  DesignState state;
  state.D = 0.2f;
  state.p = 1.83f;
  state.Kmax = 0.0029f;
  state.L = 40;
  state.Lr = 45;
  state.G = 1;
  state.loss00 = 0.01f;
  state.loss01 = 0.05f;
  state.modeArea = 0.002f;
  return state;
}

struct TableColumn {
  int tableColumn;
  double percent;
  double power;
};

// Remembers what the computation showed; `atProgress` runs at every progress step.
struct RecordingObserver : PowerObserver {
  void progressAdvanced(float progressCount) override {
    counts.push_back(progressCount);
    if (atProgress) atProgress(progressCount);
  }
  void tableColumnReady(int tableColumn, double percent, double power) override {
    columns.push_back({tableColumn, percent, power});
  }
  std::vector<float> counts;
  std::vector<TableColumn> columns;
  std::function<void(float)> atProgress;
};

// The power stage answered without a screen: G, the answer to the regime
// question and to the results menu given; a stage that would ask again ends.
// It counts the scans and table columns the screen would have shown.
class ScriptedPowerDialogue final : public PowerDialogue {
 public:
  explicit ScriptedPowerDialogue(float G, float regimeAnswer = 1, float resultsAnswer = 0)
      : G_(G), regimeAnswer_(regimeAnswer), resultsAnswer_(resultsAnswer) {}

  float askHarmfulLoss() override { return G_; }
  float askRegime(bool multimode) override {
    multimodeVerdict_ = multimode;
    return regimeAnswer_;
  }
  float askResultsChoice() override { return resultsAnswer_; }
  bool negativeLoss() override { return false; }
  float tooManyModes() override { return 2; }
  float unsettled() override { return 2; }

  void intermediateScreen(bool) override { ++scans_; }
  void tableColumnReady(int, double, double) override { ++columns_; }
  void progressAdvanced(float) override {}
  void noGeneration() override {}
  void resultsScreen(const DesignState&) override {}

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
inline PowerEnd runPowerScripted(DesignState& state, PowerWork& work, float G,
                                 float regimeAnswer = 1, float resultsAnswer = 0) {
  ScriptedPowerDialogue dialogue(G, regimeAnswer, resultsAnswer);
  return runPowerFlow(dialogue, state, work);
}

}  // namespace hene::testing
