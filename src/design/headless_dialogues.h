#pragma once
// The four stages without a screen, for batch runs over many designs: the
// design's inputs given, every result taken (ENTER at the result screens, 1 at
// the regime question), nothing shown. A stage that would ask again ends the
// run instead. They answer
// the stages' own flows, so the numbers are the dialogue's.

#include <vector>

#include "design/design_inputs.h"
#include "design/design_trace.h"
#include "discharge/discharge_flow.h"
#include "electrics/electrics_flow.h"
#include "power/power_flow.h"
#include "resonator/resonator_flow.h"
#include "stage/design_state.h"

namespace hene {

class HeadlessDischargeDialogue final : public DischargeDialogue {
 public:
  explicit HeadlessDischargeDialogue(const DesignInputs& inputs) : D_(inputs.D) {}

  float askDiameter() override { return D_; }
  bool noOptimum() override { return false; }
  void results(const DesignState&) override {}

 private:
  float D_;
};

class HeadlessResonatorDialogue final : public ResonatorDialogue {
 public:
  explicit HeadlessResonatorDialogue(const DesignInputs& inputs) : inputs_(inputs) {}

  void askResonator(DesignState& state) override {
    state.R1 = inputs_.R1;
    state.R2 = inputs_.R2;
    state.L = inputs_.L;
    state.Lr = inputs_.Lr;
  }
  bool rejected(ResonatorVerdict) override { return false; }
  void noGeneration() override {}
  void tem00Results(const DesignState&) override {}
  float askTem01Results(const DesignState&, float) override { return 0; }

 private:
  DesignInputs inputs_;
};

class HeadlessPowerDialogue final : public PowerDialogue {
 public:
  // With `record`, every column of the intermediate tables is kept there.
  explicit HeadlessPowerDialogue(const DesignInputs& inputs,
                                 std::vector<ScanColumn>* record = nullptr)
      : G_(inputs.G), record_(record) {}

  void progressAdvanced(float) override {}
  void tableColumnReady(int, double transmissionPercent, double powerMw) override {
    if (record_) record_->push_back({multimodeScan_, transmissionPercent, powerMw});
  }
  float askHarmfulLoss() override { return G_; }
  bool negativeLoss() override { return false; }
  void noGeneration() override {}
  void intermediateScreen(bool multimode) override { multimodeScan_ = multimode; }
  float askRegime(bool) override { return 1; }
  void resultsScreen(const DesignState&) override {}
  float askResultsChoice() override { return 0; }
  float tooManyModes() override { return 2; }
  float unsettled() override { return 2; }

 private:
  float G_;
  std::vector<ScanColumn>* record_;
  bool multimodeScan_ = false;
};

class HeadlessElectricsDialogue final : public ElectricsDialogue {
 public:
  float askResults(const DesignState&, double) override { return 0; }
};

}  // namespace hene
