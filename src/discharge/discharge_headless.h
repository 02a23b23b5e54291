#pragma once
// The discharge stage without a screen, for batch runs over many designs: the
// diameter given, nothing shown, the same numbers as the dialogue.

#include "discharge/discharge_dialogue.h"
#include "discharge/discharge_flow.h"

namespace hene {

class HeadlessDischargeDialogue final : public DischargeDialogue {
 public:
  explicit HeadlessDischargeDialogue(float D) : D_(D) {}

  float askDiameter() override { return D_; }
  bool noOptimum() override { return false; }  // never asks D again: the run ends
  void results(const DesignState&) override {}

 private:
  float D_;
};

// The discharge stage once through for the bore diameter D.
DischargeEnd runDischargeHeadless(DesignState& state, float D);

}  // namespace hene
