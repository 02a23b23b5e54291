#include "electrics/truncation.h"

#include <cmath>

#include "console/checked.h"

namespace hene {

double truncateDecimals(double value, int decimals) {
  double scale = 1.0;
  for (int i = 0; i < decimals; ++i) scale *= 10.0;
  return divide(std::floor(value * scale), scale);
}

}  // namespace hene
