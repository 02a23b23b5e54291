#include "discharge/discharge_stage.h"

#include "console/console.h"
#include "discharge/diameter_check.h"
#include "discharge/discharge_search.h"
#include "discharge/discharge_texts.h"
#include "frame/design_state.h"

namespace hene {

namespace {

namespace text = discharge_text;

// The same line at the same place once per sweep: the user sees the search is alive.
class SweepLine : public SweepObserver {
 public:
  explicit SweepLine(Console& console) : console_(console) {}
  void sweepStarted(const SweepState&) override { console_.showAt(7, 2, text::sweepLine); }

 private:
  Console& console_;
};

void showEntryScreen(Console& console) {
  console.clearScreen();
  console.showAt(1, 8, text::firstTitleLine);
  console.showAt(2, 2, text::secondTitleLine);
}

// Below the prompt (and the sweep line, if the search ran), where the
// results would have begun.
void showNoOptimum(Console& console) {
  console.showAt(9, 5, text::noOptimumText);
  console.showAt(10, 5, text::diameterRangeText);
  console.askAt(12, 5, text::continuePrompt);
}

void showResults(Console& console, const DesignState& state) {
  console.showAt(8, 20, text::resultsHeading);
  console.showAt(10, 12, text::pressureLabel);
  console.showValueAt(10, 49, "##.##", state.p);
  console.showAt(11, 12, text::neonLabel);
  console.showValueAt(11, 49, "##.##", state.delta);
  console.showAt(12, 12, text::currentLabel);
  console.showValueAt(12, 49, "##.##", state.Ir);
  console.showAt(14, 2, text::gainLabel);
  console.showValueAt(14, 51, "#.#####", state.Kmax);
  console.showAt(15, 2, text::closingRule);
}

}  // namespace

NavigationState dischargeStage(Console& console, DesignState& state) {
  for (;;) {
    showEntryScreen(console);
    const SearchSteps steps;  // set afresh before D is asked
    state.D = console.askAt(5, 5, text::diameterPrompt);
    state.Kmax = 0;
    state.diffLoss = 0;
    state.misLoss = 0;
    if (!isSearchableDiameter(state.D)) {
      showNoOptimum(console);
      continue;
    }
    const DischargePoint start = startPoint(state.D);
    SweepLine sweepLine(console);
    const SearchResult result = searchDischarge(state.D, start, steps, sweepLine);
    if (result.end != SearchEnd::Converged) {
      showNoOptimum(console);
      continue;
    }
    state.p = result.point.p;
    state.delta = result.point.delta;
    state.Ir = result.point.Ir;
    state.Kmax = result.Kmax;
    showResults(console, state);
    console.askAt(17, 5, text::resonatorPrompt);
    return NavigationState::ResonatorInput;
  }
}

}  // namespace hene
