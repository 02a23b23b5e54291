/*
 * Runs the input screen in a loop until the entered resonator passes both the geometry and the
 * loss range check. Answers go straight into the shared design record, so each round overwrites
 * the previous inputs, and on return the record holds the geometry of the accepted resonator. A
 * rejection is explained below the input lines and waits for ENTER before the screen is cleared
 * for the next round.
 */
#include "resonator/resonator_input.h"

#include <string_view>

#include "console/console.h"
#include "frame/design_state.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"
#include "resonator/resonator_texts.h"

namespace hene {

namespace {

using namespace resonator_text;

void askResonator(Console& console, DesignState& state) {
  console.clearScreen();
  console.showAt(5, 27, kInputTitle);
  console.showAt(7, 24, kInputHeading);
  console.showAt(8, 7, kInputSeries);
  console.showAt(9, 15, kInputFlatHint);
  state.R1 = console.askAt(12, 5, kPromptR1);
  state.R2 = console.askAt(13, 5, kPromptR2);
  state.L = console.askAt(14, 5, kPromptL);
  state.Lr = console.askAt(15, 5, kPromptLr);
}

// Written below the input lines; the answer to the last line is ignored.
void showRejection(Console& console, ResonatorVerdict verdict) {
  if (verdict == ResonatorVerdict::Unstable) {
    console.showAt(17, 5, kUnstable);
    console.askAt(18, 5, kPressEnter);
    return;
  }
  // The switch replaces only what differs from these texts; the convex mirror alone needs another
  // remedy, because there the sign of a radius is at fault.
  std::string_view reason = kModeTooLarge;
  std::string_view remedy = kChangeMirrorsOrLength;
  switch (verdict) {
    case ResonatorVerdict::RearBeamTooLarge:
      reason = kRearBeamTooLarge;
      break;
    case ResonatorVerdict::OutputBeamTooLarge:
      reason = kOutputBeamTooLarge;
      break;
    case ResonatorVerdict::ConvexMirror:
      reason = kConvexMirror;
      remedy = kUsePositiveRadii;
      break;
    case ResonatorVerdict::LossOutOfRange:
      reason = kLossOutOfRange;
      break;
    default:
      break;
  }
  console.showAt(17, 5, reason);
  console.showAt(18, 5, remedy);
  console.askAt(19, 5, kPressEnter);
}

}  // namespace

void enterResonator(Console& console, DesignState& state, const LossTables& tables) {
  for (;;) {
    askResonator(console, state);
    ResonatorVerdict verdict = resonatorGeometry(state);
    // The loss check comes second because it reads g1, g2 and fresnelNumber, which the geometry
    // has just written.
    if (verdict == ResonatorVerdict::Accepted && !diffractionLossesInRange(state, tables)) {
      verdict = ResonatorVerdict::LossOutOfRange;
    }
    if (verdict == ResonatorVerdict::Accepted) return;
    showRejection(console, verdict);
  }
}

}  // namespace hene
