/*
 * Raises an invalid-operation fault when a table column's transmission would start beyond screen
 * column 80.
 */
#include "power/power_observer.h"

#include "console/fault.h"

namespace hene {

void NullPowerObserver::tableColumnReady(int tableColumn, double, double) {
  constexpr int lastScreenColumn = 80;
  if (tableColumn + 9 > lastScreenColumn) raiseFault(fault::invalidOperation);
}

}  // namespace hene
