#pragma once
// What the power computation shows while it works: the progress counter of the
// saturated sums and one column of the intermediate table per transmission.
// The dialogue draws them on the screen; a headless run passes the null
// observer and gets the same numbers.

namespace hene {

class PowerObserver {
 public:
  virtual ~PowerObserver() = default;
  // The progress counter has advanced: once per saturated sum, after all its
  // grid points; in a sum that faults, after each point before the fault, so
  // that what is shown then is the count at the faulting point. Hot:
  // implementations must stay cheap.
  virtual void progressAdvanced(float progressCount) = 0;
  // One column of the intermediate table: the transmission in % on row 8 at
  // column tableColumn + 9, the power in mW on row 10 at column tableColumn + 8.
  virtual void tableColumnReady(int tableColumn, double transmissionPercent, double powerMw) = 0;
};

// Shows nothing.
class NullPowerObserver final : public PowerObserver {
 public:
  void progressAdvanced(float) override {}
  void tableColumnReady(int, double, double) override {}
};

// Whether a column of the intermediate table lies on the screen: eleven do
// (the eleventh runs over the right edge and wraps).
inline bool tableColumnFits(int tableColumn) { return tableColumn + 9 <= 80; }

}  // namespace hene
