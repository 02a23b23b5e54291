#include "electrics/truncation.h"

#include <cmath>

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{52};  // this file's number in the fault report (README)

double truncateDecimals(double value, int decimals) {
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  return divide(std::floor(value * scale), scale, place(1));
}

}  // namespace hene
