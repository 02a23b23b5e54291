#include "discharge/diameter_check.h"

namespace hene {

bool isSearchableDiameter(float D) {
  if (D == 0) return true;
  // The limits as a typed 1E-4 or 1E4 arrives.
  return D >= 1e-4f && D <= 1e4f;
}

}  // namespace hene
