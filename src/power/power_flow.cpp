#include "power/power_flow.h"

#include <optional>

#include "power/coupling_scan.h"
#include "power/power_work.h"
#include "power/regime.h"
#include "stage/design_state.h"

namespace hene {

namespace {

NavigationState resultsChoice(float answer) {
  if (answer == 1.0f) return NavigationState::Title;
  if (answer == 2.0f) return NavigationState::ResonatorInput;
  return NavigationState::Electrics;
}

// One pass from the G prompt. Empty when the pass wants G asked again.
std::optional<PowerEnd> runPass(PowerDialogue& dialogue, DesignState& state, PowerWork& work) {
  for (;;) {
    work.maxSide = 25;
    state.N = 0;
    work.tableColumn = 0;
    work.tableBuilt = false;
    state.G = dialogue.askHarmfulLoss();
    setLosses(work, state);
    // Below -100 loss00 the resonator would amplify without any coupling:
    // nothing to compute, so the loss is asked again.
    if (!(work.cavityLoss < 0)) break;
    if (!dialogue.negativeLoss()) return PowerEnd{NavigationState::Power, PowerStop::NegativeLoss};
  }
  setLineConstants(work, state);

  for (;;) {
    if (!startScan(work, state)) {
      dialogue.noGeneration();
      return PowerEnd{NavigationState::Title, PowerStop::NoGeneration};
    }
    const bool multimodeScan = isMultimode(state);
    dialogue.intermediateScreen(multimodeScan);
    const ScanResult scan = scanTransmissions(work, state, dialogue);
    // Nothing trustworthy to show: a larger G or another resonator may do.
    if (scan.outcome == ScanOutcome::TooManyModes) {
      if (dialogue.tooManyModes() == 2.0f)
        return PowerEnd{NavigationState::ResonatorInput, PowerStop::TooManyModes};
      return std::nullopt;
    }
    if (scan.outcome == ScanOutcome::Unsettled) {
      if (dialogue.unsettled() == 2.0f)
        return PowerEnd{NavigationState::ResonatorInput, PowerStop::Unsettled};
      return std::nullopt;
    }

    if (!multimodeScan) {
      const bool multimode = multimodeOscillates(state, scan.bestT2);
      if (multimode) switchToMultimode(work, state);
      const float answer = dialogue.askRegime(multimode);
      if (answer == 2.0f) return PowerEnd{NavigationState::ChangeInputs, PowerStop::RegimeRejected};
      if (multimode && answer == 1.0f) continue;  // the multimode re-scan
    }

    state.T2 = scan.bestT2;
    dialogue.resultsScreen(state);
    work.progressCount = 0;
    return PowerEnd{resultsChoice(dialogue.askResultsChoice()), PowerStop::Results};
  }
}

}  // namespace

PowerEnd runPowerFlow(PowerDialogue& dialogue, DesignState& state, PowerWork& work) {
  for (;;) {
    if (auto end = runPass(dialogue, state, work)) return *end;
  }
}

}  // namespace hene
