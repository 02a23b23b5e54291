#pragma once
// Designs that end at every place a design can stop, for the tests of its outputs.

#include <vector>

#include "design/design_run.h"

namespace hene::design_test {

inline DesignResult run(DesignInputs inputs) { return runDesign(inputs); }

struct StopCase {
  DesignInputs inputs;
  DesignVerdict verdict;
};

// One design for each way a design ends (D, R1, R2, L, Lr, G).
inline const std::vector<StopCase>& stopCases() {
  static const std::vector<StopCase> cases = {
      {{0.2f, 2, 5, 40, 50, 1}, DesignVerdict::Accepted},         // multimode
      {{0.05f, 0.2f, 0.3f, 10, 10, 1}, DesignVerdict::Accepted},  // single-mode
      {{-1, 1, 1, 1, 1, 1}, DesignVerdict::DiameterRefused},
      {{0.2f, 1, 5, 100, 120, 1}, DesignVerdict::Unstable},
      {{0.03f, 0.2f, 0.3f, 10, 40, 1}, DesignVerdict::ModeTooLarge},
      {{0.03f, 0.2f, 0.3f, 10, 10, 1}, DesignVerdict::RearBeamTooLarge},
      {{0.2f, 0.5f, 1, 40, 50, 1}, DesignVerdict::RearBeamTooLarge},  // g1 = 0: no waist
      {{0.04f, 1000, 0.3f, 10, 10, 1}, DesignVerdict::OutputBeamTooLarge},
      {{0.2f, -1, 1, 40, 45, 1}, DesignVerdict::ConvexMirror},
      {{0.2f, 1.6f, 0.905f, 200.4f, 250.5f, 1}, DesignVerdict::StabilityLimit},
      {{0.04f, 0.2f, 1, 10, 10, 1}, DesignVerdict::NoGeneration},
      {{0.04f, 0.2f, 0.3f, 10, 10, 1}, DesignVerdict::NoGenerationAtAnyT2},
      {{0.2f, 2, 5, 40, 50, -200}, DesignVerdict::NegativeLoss},
      {{0, 1, 1, 1, 1, 1}, DesignVerdict::Fault},     // in the discharge stage
      {{0.2f, 0, 1, 1, 1, 1}, DesignVerdict::Fault},  // in the resonator stage
      {{0.2f, 1, 0, 1, 1, 1}, DesignVerdict::Fault},  // g1 stored, g2 not
  };
  return cases;
}

}  // namespace hene::design_test
