/*
 * Draws the electrics results on fixed rows of a freshly cleared screen and reads the menu answer.
 * runElectricsStage lends a console dialogue to runElectricsFlow, which computes and stores the
 * values before it calls askResults, so a fault in the arithmetic leaves the earlier screen
 * standing.
 */
#include "electrics/electrics_screens.h"

#include "console/console.h"
#include "electrics/electrics_texts.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{53};  // this file's number in the fault report (README)

namespace text = electrics_text;

float ConsoleElectricsDialogue::askResults(const DesignState& state, double cathodeArea) {
  console_.clearScreen();
  console_.showAt({2, 5}, text::voltageLabel);
  console_.showValueAt({2, 40}, "####", state.Utr);
  console_.showAt({4, 5}, text::pumpPowerLabel);
  console_.showValueAt({4, 40}, "##.#", state.Pn);
  console_.showAt({6, 5}, text::efficiencyLabel);
  // The state holds a fraction: 4.92e-5 becomes 0.00492 percent and shows as 0.005.
  console_.showValueAt({6, 40}, "#.###", 100.0 * state.efficiency);
  console_.showAt({8, 5}, text::cathodeAreaLabel);
  console_.showValueAt({8, 40}, "###.#", cathodeArea);
  console_.showAt({12, 5}, text::printChoice);
  console_.showAt({13, 5}, text::repeatChoice);
  console_.showAt({23, 5}, text::exitChoice);
  return console_.ask(place(12));
}

NavigationState runElectricsStage(Console& console, DesignState& state) {
  ConsoleElectricsDialogue dialogue(console);
  return runElectricsFlow(dialogue, state).next;
}

}  // namespace hene
