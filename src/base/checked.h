#pragma once
// Checked arithmetic: every operation that can fault goes through one of these,
// so that the fault carries its number and the place of the statement (see
// FaultPlaces in base/fault.h).
// Formulas run in double; the result is rounded to float when it is stored.

#include <cmath>

#include "base/fault.h"

namespace hene {

// Rounds to single precision as a stored quantity does. Beyond the float range
// (or an overflowed double) is fault 6; an invalid result (NaN) is fault 5.
// Inline with the next one: they stand in almost every formula, and a call
// costs more than the check.
inline float store(double value, Place where) {
  if (std::isnan(value)) raiseFault(fault::invalidOperation, where);
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) raiseFault(fault::overflow, where);
  return stored;
}

// How a formula written once for every model keeps a completed term: the
// dialogue rounds it to single precision as it stores it, the converged and
// physical models keep the double. Either way a NaN is fault 5.
struct SinglePrecision {
  float operator()(double value, Place where) const { return store(value, where); }
};
struct DoublePrecision {
  double operator()(double value, Place where) const {
    if (std::isnan(value)) raiseFault(fault::invalidOperation, where);
    return value;
  }
};

// a / b; b == 0 (also 0/0) is fault 11.
inline double divide(double a, double b, Place where) {
  if (b == 0.0) raiseFault(fault::divisionByZero, where);
  const double q = a / b;
  if (std::isinf(q) && !std::isinf(a)) raiseFault(fault::overflow, where);
  if (std::isnan(q)) raiseFault(fault::invalidOperation, where);
  return q;
}

// Natural logarithm: of 0 fault 11, of a negative fault 5.
double ln(double x, Place where);

// Square root: of a negative fault 5.
double squareRoot(double x, Place where);

// base^exponent. A whole exponent is valid for a negative base; a fractional
// one is fault 5. 0 to a negative power is fault 11; 0^positive = 0, x^0 = 1.
// An overflowing result is fault 6.
double power(double base, double exponent, Place where);

// e^x; an overflowing result is fault 6.
double exponential(double x, Place where);

// A whole-number cursor position or index from a real, rounded half to even.
// Beyond -32768..32767 (or not a number) is fault 6.
int wholeNumber(double value, Place where);

}  // namespace hene
