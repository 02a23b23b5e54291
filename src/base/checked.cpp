/*
 * Each function checks its operands or its result and raises a numbered fault at the caller's
 * place, so no NaN is returned.
 */
#include "base/checked.h"

#include <cmath>

#include "base/fault.h"

namespace hene {

double ln(double x, Place where) {
  if (x == 0.0) raiseFault(fault::divisionByZero, where);
  if (x < 0.0 || std::isnan(x)) raiseFault(fault::invalidOperation, where);
  return std::log(x);
}

double squareRoot(double x, Place where) {
  if (x < 0.0 || std::isnan(x)) raiseFault(fault::invalidOperation, where);
  return std::sqrt(x);
}

double power(double base, double exponent, Place where) {
  if (std::isnan(base) || std::isnan(exponent)) raiseFault(fault::invalidOperation, where);
  // Follows the NaN check because std::pow(NaN, 0) is 1, and precedes the zero-base case so that
  // 0^0 gives 1.
  if (exponent == 0.0) return 1.0;
  if (base == 0.0) {
    if (exponent < 0.0) raiseFault(fault::divisionByZero, where);
    return 0.0;
  }
  if (base < 0.0 && std::trunc(exponent) != exponent) raiseFault(fault::invalidOperation, where);
  const double result = std::pow(base, exponent);
  if (std::isinf(result)) raiseFault(fault::overflow, where);
  return result;
}

double exponential(double x, Place where) {
  const double result = std::exp(x);
  // A NaN operand also ends here, as an overflow rather than an invalid operation.
  if (std::isinf(result) || std::isnan(result)) raiseFault(fault::overflow, where);
  return result;
}

int wholeNumber(double value, Place where) {
  if (std::isnan(value)) raiseFault(fault::overflow, where);
  const double rounded = std::nearbyint(value);  // default mode: ties to even
  // Tested after rounding and before the cast, which is undefined out of range: 32767.4 passes as
  // 32767, 32767.5 rounds to 32768 and faults.
  if (rounded < -32768.0 || rounded > 32767.0) raiseFault(fault::overflow, where);
  return static_cast<int>(rounded);
}

}  // namespace hene
