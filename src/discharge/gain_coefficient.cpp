#include "discharge/gain_coefficient.h"

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{22};  // this file's number in the fault report (README)

namespace {

// The formula once for either precision: `keep` rounds each term the moment it
// is complete. Products run left to right.
template <class Keep>
double gain(double D, double p, double delta, double Ir, Keep keep) {
  const double squareD = D * D;
  const double squareP = p * p;
  const double depletion = 1.0 - delta;
  const auto A = keep(divide(delta * 1.83e-5 * p * Ir, squareD, place(2)), place(1));
  const auto B = keep(depletion * depletion * p * D, place(3));
  const auto C =
      keep(squareP * delta * squareD + (p * 0.2 + 1.0) * 0.0256 * (squareP * 0.23 * D * Ir + 1.0),
           place(4));
  return keep((divide(B, C, place(6)) - 1.0) * A, place(5));
}

}  // namespace

float gainCoefficient(float D, float p, float delta, float Ir) {
  return float(gain(D, p, delta, Ir, SinglePrecision{}));
}

double gainCoefficientDouble(double D, double p, double delta, double Ir) {
  return gain(D, p, delta, Ir, DoublePrecision{});
}

}  // namespace hene
