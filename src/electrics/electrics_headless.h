#pragma once
// The electrics stage without a screen, for batch runs over many designs:
// ENTER at the final menu, nothing shown, the same numbers as the dialogue.
// It keeps the cathode area the screen would show.

#include "electrics/electrics_dialogue.h"

namespace hene {

class HeadlessElectricsDialogue final : public ElectricsDialogue {
 public:
  float askResults(const DesignState&, double cathodeArea) override {
    cathodeArea_ = cathodeArea;
    return 0;
  }
  double cathodeArea() const { return cathodeArea_; }

 private:
  double cathodeArea_ = 0;
};

}  // namespace hene
