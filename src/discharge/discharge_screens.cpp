/*
 * Draws the discharge stage at fixed rows and columns and waits where the flow needs an answer.
 * askDiameter() clears the screen; the pass line, the refusal and the results are then written
 * below the prompt on that same screen.
 */
#include "discharge/discharge_screens.h"

#include "console/console.h"
#include "discharge/discharge_texts.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{23};  // this file's number in the fault report (README)

namespace text = discharge_text;

void ConsoleDischargeDialogue::passStarted(const PassState&) {
  console_.showAt({7, 2}, text::passLine);
}

float ConsoleDischargeDialogue::askDiameter() {
  console_.clearScreen();
  console_.showAt({1, 8}, text::firstTitleLine);
  console_.showAt({2, 2}, text::secondTitleLine);
  return console_.askAt(5, 5, text::diameterPrompt, place(4));
}

// Below the prompt (and the pass line, if the search ran), where the results
// would have begun.
bool ConsoleDischargeDialogue::noOptimum() {
  console_.showAt({9, 5}, text::noOptimum);
  console_.showAt({10, 5}, text::diameterRange);
  console_.askAt(12, 5, text::continuePrompt, place(7));
  // The message needs no erasing: true sends the flow back to askDiameter(), which clears the
  // screen.
  return true;
}

void ConsoleDischargeDialogue::results(const DesignState& state) {
  console_.showAt({8, 20}, text::resultsHeading);
  console_.showAt({10, 12}, text::pressureLabel);
  console_.showValueAt({10, 49}, "##.##", state.p);
  console_.showAt({11, 12}, text::neonLabel);
  console_.showValueAt({11, 49}, "##.##", state.delta);
  console_.showAt({12, 12}, text::currentLabel);
  console_.showValueAt({12, 49}, "##.##", state.Ir);
  console_.showAt({14, 2}, text::gainLabel);
  console_.showValueAt({14, 51}, "#.#####", state.Kmax);
  console_.showAt({15, 2}, text::closingRule);
  // The value returned is dropped; the call holds the results on screen until the user answers.
  console_.askAt(17, 5, text::resonatorPrompt, place(18));
}

NavigationState runDischargeStage(Console& console, DesignState& state) {
  ConsoleDischargeDialogue dialogue(console);
  // noOptimum() always asks for a retry, so the flow returns only by way of the results.
  return runDischargeFlow(dialogue, state).next;
}

}  // namespace hene
