#pragma once
// Small helpers shared by the tests of the power stage.

#include <functional>
#include <vector>

#include "power/power_observer.h"
#include "stage/design_state.h"

namespace hene::testing {

// The worked design: p = 1.83 mm Hg, Kmax = 0.0029/cm, a 40 cm tube in a 45 cm
// resonator, 1 % harmful loss, loss00 = 0.01, loss01 well above (single-mode;
// three transmissions).
inline DesignState workedDesign() {
  DesignState state;
  state.D = 0.2f;
  state.p = 1.83f;
  state.Kmax = 0.0029f;
  state.L = 40;
  state.Lr = 45;
  state.G = 1;
  state.loss00 = 0.01f;
  state.loss01 = 0.05f;
  state.modeArea = 0.002f;
  return state;
}

struct TableColumn {
  int tableColumn;
  double percent;
  double power;
};

// Remembers what the computation showed; `atProgress` runs at every progress step.
struct RecordingObserver : PowerObserver {
  void progressAdvanced(float progressCount) override {
    counts.push_back(progressCount);
    if (atProgress) atProgress(progressCount);
  }
  void tableColumnReady(int tableColumn, double percent, double power) override {
    columns.push_back({tableColumn, percent, power});
  }
  std::vector<float> counts;
  std::vector<TableColumn> columns;
  std::function<void(float)> atProgress;
};

}  // namespace hene::testing
