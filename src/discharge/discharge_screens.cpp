#include "discharge/discharge_screens.h"

#include "console/console.h"
#include "discharge/discharge_texts.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{23};  // this file's number in the fault report (README)

namespace text = discharge_text;

void ConsoleDischargeDialogue::passStarted(const PassState&) {
  console_.showAt(7, 2, text::passLine, place(1));
}

float ConsoleDischargeDialogue::askDiameter() {
  console_.clearScreen();
  console_.showAt(1, 8, text::firstTitleLine, place(2));
  console_.showAt(2, 2, text::secondTitleLine, place(3));
  return console_.askAt(5, 5, text::diameterPrompt, place(4));
}

// Below the prompt (and the pass line, if the search ran), where the results
// would have begun.
bool ConsoleDischargeDialogue::noOptimum() {
  console_.showAt(9, 5, text::noOptimum, place(5));
  console_.showAt(10, 5, text::diameterRange, place(6));
  console_.askAt(12, 5, text::continuePrompt, place(7));
  return true;
}

void ConsoleDischargeDialogue::results(const DesignState& state) {
  console_.showAt(8, 20, text::resultsHeading, place(8));
  console_.showAt(10, 12, text::pressureLabel, place(9));
  console_.showValueAt(10, 49, "##.##", state.p, place(10));
  console_.showAt(11, 12, text::neonLabel, place(11));
  console_.showValueAt(11, 49, "##.##", state.delta, place(12));
  console_.showAt(12, 12, text::currentLabel, place(13));
  console_.showValueAt(12, 49, "##.##", state.Ir, place(14));
  console_.showAt(14, 2, text::gainLabel, place(15));
  console_.showValueAt(14, 51, "#.#####", state.Kmax, place(16));
  console_.showAt(15, 2, text::closingRule, place(17));
  console_.askAt(17, 5, text::resonatorPrompt, place(18));
}

NavigationState runDischargeStage(Console& console, DesignState& state) {
  ConsoleDischargeDialogue dialogue(console);
  return runDischargeFlow(dialogue, state).next;
}

}  // namespace hene
