#pragma once
// The resonator stage without a screen, for batch runs over many designs: the
// four inputs given, ENTER at the result screen, nothing shown, the same
// numbers as the dialogue. It keeps how far the computation got, which a
// fault would not tell otherwise.

#include <optional>

#include "resonator/resonator_dialogue.h"
#include "resonator/resonator_flow.h"

namespace hene {

struct ResonatorInputs {
  float R1 = 0, R2 = 0, L = 0, Lr = 0;
};

class HeadlessResonatorDialogue final : public ResonatorDialogue {
 public:
  explicit HeadlessResonatorDialogue(const ResonatorInputs& inputs) : inputs_(inputs) {}

  void askResonator(DesignState& state) override;
  bool rejected(ResonatorVerdict) override { return false; }  // never asks again: the run ends
  void noGeneration() override {}
  void tem00Results(const DesignState&) override {}
  float askTem01Results(const DesignState&, float) override {
    resultsShown_ = true;
    return 0;
  }
  void geometryComputed(ResonatorVerdict verdict) override { geometry_ = verdict; }
  void tem00LossComputed() override { tem00Loss_ = true; }

  // The verdict of the geometry, once it was worked out.
  std::optional<ResonatorVerdict> geometry() const { return geometry_; }
  bool tem00Loss() const { return tem00Loss_; }
  // Divergence and loss01 too.
  bool resultsShown() const { return resultsShown_; }

 private:
  ResonatorInputs inputs_;
  std::optional<ResonatorVerdict> geometry_;
  bool tem00Loss_ = false;
  bool resultsShown_ = false;
};

}  // namespace hene
