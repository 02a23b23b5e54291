/*
 * Puts the resonator stage on the console by implementing the dialogue that runResonatorFlow
 * drives. The flow decides the order and does the computing; the methods here store the four
 * answers, show texts and values from the record, and hand back the menu answer. The two result
 * methods draw one screen together, so tem00Results has to run first: it clears the screen and
 * fills the upper rows.
 */
#include "resonator/resonator_screens.h"

#include <string_view>

#include "console/console.h"
#include "resonator/resonator_texts.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{34};  // this file's number in the fault report (README)

namespace text = resonator_text;

void ConsoleResonatorDialogue::askResonator(DesignState& state) {
  console_.clearScreen();
  console_.showAt({5, 27}, text::inputTitle);
  console_.showAt({7, 24}, text::inputHeading);
  console_.showAt({8, 7}, text::inputSeries);
  console_.showAt({9, 15}, text::inputFlatHint);
  // Each question in this file passes its own place number; reusing one would make two questions
  // look alike in a fault report.
  state.R1 = console_.askAt(12, 5, text::promptR1, place(5));
  state.R2 = console_.askAt(13, 5, text::promptR2, place(6));
  state.L = console_.askAt(14, 5, text::promptL, place(7));
  state.Lr = console_.askAt(15, 5, text::promptLr, place(8));
}

// Returns true for every verdict, so on the screen the flow keeps asking and never ends with
// ResonatorStop::Rejected.
bool ConsoleResonatorDialogue::rejected(ResonatorVerdict verdict) {
  if (verdict == ResonatorVerdict::Unstable) {
    console_.showAt({17, 5}, text::unstable);
    console_.askAt(18, 5, text::pressEnter, place(10));
    return true;
  }
  // These two texts serve ModeTooLarge, and the cases below replace only what differs from them.
  std::string_view reason = text::modeTooLarge;
  std::string_view remedy = text::changeMirrorsOrLength;
  switch (verdict) {
    case ResonatorVerdict::RearBeamTooLarge:
      reason = text::rearBeamTooLarge;
      break;
    case ResonatorVerdict::OutputBeamTooLarge:
      reason = text::outputBeamTooLarge;
      break;
    case ResonatorVerdict::ConvexMirror:
      reason = text::convexMirror;
      remedy = text::usePositiveRadii;
      break;
    case ResonatorVerdict::LossOutOfRange:
      reason = text::lossOutOfRange;
      break;
    case ResonatorVerdict::StabilityLimit:
      reason = text::stabilityLimit;
      break;
    default:
      break;
  }
  console_.showAt({17, 5}, reason);
  console_.showAt({18, 5}, remedy);
  console_.askAt(19, 5, text::pressEnter, place(13));
  return true;
}

void ConsoleResonatorDialogue::noGeneration() {
  console_.printText(text::noGeneration);
  console_.printNewline();
}

void ConsoleResonatorDialogue::tem00Results(const DesignState& state) {
  console_.clearScreen();
  console_.showAt({2, 15}, text::resultsTitle);

  console_.showAt({4, 20}, text::tem00Heading);
  console_.showAt({6, 5}, text::beamDiameter);
  console_.showValueAt({6, 51}, "#.###", state.Dp);
  console_.showAt({7, 5}, text::divergence);
  console_.showValueAt({7, 51}, "#.##", state.theta);
  console_.showAt({8, 5}, text::fillRatio);
  console_.showValueAt({8, 51}, "##.##", 100 * double(state.fillRatio));
  console_.showAt({9, 5}, text::diffractionLoss);
  console_.showValueAt({9, 51}, "##.##", double(state.diffLoss) * 100);
  console_.showAt({10, 5}, text::misalignmentLoss);
  console_.showValueAt({10, 51}, "##.##", 100 * double(state.misLoss));
}

// Does not clear the screen, because the TEM00 block above stays visible. By now the flow has run
// modeLoss for mode 1, so diffLoss and misLoss in the record are the TEM01 values, while Dp and
// theta remain those of TEM00.
float ConsoleResonatorDialogue::askTem01Results(const DesignState& state, float tem01Diameter) {
  console_.showAt({12, 20}, text::tem01Heading);
  console_.showAt({14, 5}, text::beamDiameter);
  console_.showValueAt({14, 51}, "#.###", tem01Diameter);
  console_.showAt({15, 5}, text::divergence);
  // The divergence is scaled by the same 1.5 as the beam, but has no limit from the bore: 0.649
  // becomes about 0.97.
  console_.showValueAt({15, 51}, "#.##", 1.5 * double(state.theta));
  console_.showAt({16, 5}, text::diffractionLoss);
  console_.showValueAt({16, 51}, "###.##", double(state.diffLoss) * 100);
  console_.showAt({17, 5}, text::misalignmentLoss);
  console_.showValueAt({17, 51}, "##.##", 100 * double(state.misLoss));

  console_.showAt({20, 5}, text::changeResonator);
  return console_.askAt(22, 5, text::goToPower, place(36));
}

// Passes on only the next stage; the stop reason and the verdict in ResonatorEnd are dropped, as
// the user has already seen them on the screen.
NavigationState runResonatorStage(Console& console, DesignState& state) {
  ConsoleResonatorDialogue dialogue(console);
  return runResonatorFlow(dialogue, state).next;
}

}  // namespace hene
