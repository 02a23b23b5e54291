#pragma once
// Small helpers shared by the tests of the power stage.

#include <functional>
#include <vector>

#include "console/fault.h"
#include "power/power_observer.h"

namespace hene::testing {

// The fault number a piece of code ends with, or 0 when it ends normally.
inline int faultOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const Fault& fault) {
    return fault.number;
  }
  return 0;
}

struct TableColumn {
  int tableColumn;
  double percent;
  double power;
};

// Remembers what the computation showed; `atGridPoint` runs at every progress step.
struct RecordingObserver : PowerObserver {
  void gridPointDone(float progressCount) override {
    counts.push_back(progressCount);
    if (atGridPoint) atGridPoint(progressCount);
  }
  void tableColumnReady(int tableColumn, double percent, double power) override {
    columns.push_back({tableColumn, percent, power});
  }
  std::vector<float> counts;
  std::vector<TableColumn> columns;
  std::function<void(float)> atGridPoint;
};

}  // namespace hene::testing
