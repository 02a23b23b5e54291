/*
 * Draws the power stage on the console and reads its answers, while the flow decides what comes
 * next. The G prompt, the table heading and the results each start from a cleared screen; the
 * other messages are written onto whatever is already there, so they need one of those screens
 * first. Table columns and the progress line arrive between the table heading and the regime
 * question. lossWasNegative_ carries a refused G from negativeLoss() to the next prompt.
 */
#include "power/power_screens.h"

#include "console/console.h"
#include "power/power_texts.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{45};  // this file's number in the fault report (README)

namespace text = power_text;

void ConsolePowerDialogue::progressAdvanced(float progressCount) {
  // Only hands the count over: the console draws it when the screen is next used, so a run of
  // counts costs one drawing, of the last.
  console_.showCountLater(progressRow, progressColumn, text::progress, progressCount, place(1));
}

void ConsolePowerDialogue::tableColumnReady(int tableColumn, double transmissionPercent,
                                            double powerMw) {
  // Long resonators can climb through more than eleven transmissions; the
  // screen holds eleven columns, so the scan goes on without showing the rest.
  if (!tableColumnFits(tableColumn)) return;
  // The power starts one column further left because its format has one more digit before the
  // point. With tableColumn 0 both points fall in column 10: 9 + 1 for the transmission, 8 + 2 for
  // the power.
  console_.showValueAt(8, tableColumn + 9, "#.###", transmissionPercent, place(2));
  console_.showValueAt(10, tableColumn + 8, "##.##", powerMw, place(3));
}

float ConsolePowerDialogue::askHarmfulLoss() {
  console_.clearScreen();
  console_.showAt({3, 19}, text::stageTitle);
  // The message waits for this call because the clear above would wipe anything negativeLoss()
  // drew. The flag is dropped once shown, so a valid G leaves no message behind.
  if (lossWasNegative_) {
    console_.showAt({10, 5}, text::negativeLoss1);
    console_.showAt({11, 5}, text::negativeLoss2);
    lossWasNegative_ = false;
  }
  console_.showAt({7, 5}, text::lossPrompt1);
  return console_.askAt(8, 5, text::lossPrompt2, place(8));
}

bool ConsolePowerDialogue::negativeLoss() {
  lossWasNegative_ = true;
  return true;
}

void ConsolePowerDialogue::noGeneration() {
  console_.showAt({11, 2}, text::noGeneration);
  console_.showAt({12, 2}, text::backToStart);
  // The answer is dropped; the wait keeps the message readable before the flow goes to the title.
  console_.ask(place(11));
}

void ConsolePowerDialogue::intermediateScreen(bool multimode) {
  console_.clearScreen();
  if (multimode) {
    console_.showAt({4, 14}, text::multimodeHeading1);
    console_.showAt({5, 8}, text::multimodeHeading2);
    console_.showAt({6, 23}, text::multimodeHeading3);
  } else {
    console_.showAt({2, 22}, text::singleModeCheck);
    console_.showAt({4, 3}, text::singleModeHeading1);
    console_.showAt({4, 39}, text::singleModeHeading2);
    console_.showAt({5, 8}, text::singleModeHeading3);
    console_.showAt({6, 20}, text::singleModeHeading4);
  }
  console_.showAt({8, 1}, text::transmissionLabel);
  console_.showAt({10, 1}, text::powerLabel);
}

float ConsolePowerDialogue::askRegime(bool multimode) {
  console_.showAt({12, 20}, multimode ? text::multimodeVerdict : text::singleModeVerdict);
  console_.showAt({14, 5}, text::regimeQuestion);
  return console_.ask(place(24));
}

void ConsolePowerDialogue::resultsScreen(const DesignState& state) {
  console_.clearScreen();
  console_.printText(text::resultsRule);
  console_.printNewline();
  console_.showAt({4, 15}, text::resultsHeading);
  console_.showAt({6, 12},
                  state.modeFactor == 1.0f ? text::resultsSingleMode : text::resultsMultimode);
  console_.showAt({8, 10}, text::powerLine);
  console_.showValueAt({8, 42}, "##.###", state.P);
  console_.showAt({10, 10}, text::transmissionLine);
  // T2 is a fraction, shown in percent: 0.047972 gives 4.7972. Widening it first keeps the product
  // from being rounded to float.
  console_.showValueAt({10, 42}, "#.####", 100 * double(state.T2));
  console_.moveCursor(12, 10, place(31));
  console_.printText(text::modeCountLine);
  console_.printNumber(state.N);
  console_.printNewline();
  console_.showAt({20, 5}, text::repeatChoice);
  console_.showAt({21, 5}, text::resonatorChoice);
  console_.showAt({22, 5}, text::finishChoice);
}

float ConsolePowerDialogue::askResultsChoice() { return console_.ask(place(35)); }

float ConsolePowerDialogue::tooManyModes() {
  console_.showAt({12, 2}, text::tooManyModes1);
  console_.showAt({14, 5}, text::changeLossChoice);
  console_.showAt({15, 5}, text::changeResonatorChoice);
  return console_.ask(place(39));
}

float ConsolePowerDialogue::unsettled() {
  console_.showAt({12, 2}, text::unsettled1);
  console_.showAt({14, 5}, text::changeLossChoice);
  console_.showAt({15, 5}, text::changeResonatorChoice);
  return console_.ask(place(43));
}

NavigationState runPowerStage(Console& console, DesignState& state, PowerWork& work) {
  // A new dialogue for each call starts with no refused G pending; what must outlast the call is
  // in `state` and `work`.
  ConsolePowerDialogue dialogue(console);
  return runPowerFlow(dialogue, state, work).next;
}

}  // namespace hene
