#include "discharge/gain_coefficient.h"

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{22};  // this file's number in the fault report (README)

float gainCoefficient(float D, float p, float delta, float Ir) {
  // Each term is stored the moment it is complete; products run left to right.
  const double squareD = double(D) * D;
  const double squareP = double(p) * p;
  const double depletion = 1.0 - delta;
  const float A = store(divide(double(delta) * 1.83e-5 * p * Ir, squareD, place(2)), place(1));
  const float B = store(depletion * depletion * p * D, place(3));
  const float C = store(squareP * delta * squareD +
                            (double(p) * 0.2 + 1.0) * 0.0256 * (squareP * 0.23 * D * Ir + 1.0),
                        place(4));
  return store((divide(B, C, place(6)) - 1.0) * A, place(5));
}

}  // namespace hene
