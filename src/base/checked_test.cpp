/*
 * Holds the checked arithmetic to tables of rules, one table per group of operations. Each rule
 * carries a callable, which expectRules runs under testing::faultOf, comparing the fault number
 * first and the value only when no fault is expected. Values are compared without a tolerance, so
 * a table entry must be the very double the operation returns.
 */
#include "base/checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "test_support.h"

namespace hene {
namespace {

// One operation and what it must give: a value, or the fault it ends with.
struct Rule {
  const char* what;
  // A callable, so that the operation runs inside faultOf and not while the table is being built;
  // a float from store() widens to double unchanged.
  std::function<double()> operation;
  double value;  // when fault is 0
  int fault;     // 5 invalid operation, 6 overflow, 11 division by zero
};

void expectRules(std::initializer_list<Rule> rules) {
  for (const Rule& rule : rules) {
    // NaN equals nothing, so the value check can't pass on a result that was never assigned.
    double result = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(testing::faultOf([&] { result = rule.operation(); }), rule.fault) << rule.what;
    if (rule.fault == 0) {
      EXPECT_EQ(result, rule.value) << rule.what;
    }
  }
}

const double nan = std::numeric_limits<double>::quiet_NaN();

// 10^400 exceeds the largest double, about 1.8e308, so std::pow gives infinity and fault 6.
// (-8)^(1/3) faults although -2 is a real cube root, because the double 1.0 / 3 isn't whole.
TEST(CheckedArithmetic, Powers) {
  expectRules({
      // A negative base takes a whole exponent, not a fractional one.
      {"(-2)^3", [] { return power(-2, 3, testPlace); }, -8, 0},
      {"(-2)^2", [] { return power(-2, 2, testPlace); }, 4, 0},
      {"(-4)^-1", [] { return power(-4, -1, testPlace); }, -0.25, 0},
      {"(-2)^0.5", [] { return power(-2, 0.5, testPlace); }, 0, 5},
      {"(-8)^(1/3)", [] { return power(-8, 1.0 / 3, testPlace); }, 0, 5},
      // 0 to a positive power is 0, anything to the power 0 is 1, 0 to a
      // negative power divides by zero.
      {"0^2", [] { return power(0, 2, testPlace); }, 0, 0},
      {"0^0.5", [] { return power(0, 0.5, testPlace); }, 0, 0},
      {"0^0", [] { return power(0, 0, testPlace); }, 1, 0},
      {"(-3)^0", [] { return power(-3, 0, testPlace); }, 1, 0},
      {"0^-1", [] { return power(0, -1, testPlace); }, 0, 11},
      {"4^0.5", [] { return power(4, 0.5, testPlace); }, 2, 0},
      {"10^400", [] { return power(10, 400, testPlace); }, 0, 6},
      {"(-10)^401", [] { return power(-10, 401, testPlace); }, 0, 6},
      {"10^-400 underflows to 0", [] { return power(10, -400, testPlace); }, 0, 0},
  });
}

// 0/0 expects 11 and not 5, which holds divide() to testing the divisor before the quotient. e^x
// leaves the double range just above x = 709.78, so 710 overflows.
TEST(CheckedArithmetic, DivisionsLogarithmsRootsAndExponentials) {
  expectRules({
      {"7/2", [] { return divide(7, 2, testPlace); }, 3.5, 0},
      {"1/0", [] { return divide(1, 0, testPlace); }, 0, 11},
      {"-1/0", [] { return divide(-1, 0, testPlace); }, 0, 11},
      {"0/0", [] { return divide(0, 0, testPlace); }, 0, 11},
      {"1e300/1e-300", [] { return divide(1e300, 1e-300, testPlace); }, 0, 6},
      {"ln 1", [] { return ln(1, testPlace); }, 0, 0},
      {"ln 0", [] { return ln(0, testPlace); }, 0, 11},
      {"ln -1", [] { return ln(-1, testPlace); }, 0, 5},
      {"sqrt 6.25", [] { return squareRoot(6.25, testPlace); }, 2.5, 0},
      {"sqrt 0", [] { return squareRoot(0, testPlace); }, 0, 0},
      {"sqrt -1", [] { return squareRoot(-1, testPlace); }, 0, 5},
      {"e^0", [] { return exponential(0, testPlace); }, 1, 0},
      {"e^710", [] { return exponential(710, testPlace); }, 0, 6},
      {"e^-1000 underflows to 0", [] { return exponential(-1000, testPlace); }, 0, 0},
  });
}

// The expected 0.1 is the nearest float written out in full, since store() returns that. The
// largest float is about 3.4e38, so 3e38 fits and 1e39 doesn't; 1e-50 lies below the smallest
// subnormal float, about 1.4e-45, and becomes 0 without a fault.
TEST(CheckedArithmetic, StoringInSinglePrecision) {
  expectRules({
      {"0.1", [] { return store(0.1, testPlace); }, 0.100000001490116119384765625, 0},
      {"3e38", [] { return store(3e38, testPlace); }, 3.0000000054977558e38, 0},
      {"1e39", [] { return store(1e39, testPlace); }, 0, 6},
      {"-1e39", [] { return store(-1e39, testPlace); }, 0, 6},
      {"1e-50 underflows to 0", [] { return store(1e-50, testPlace); }, 0, 0},
      {"an invalid result", [] { return store(nan, testPlace); }, 0, 5},
  });
}

// Indexes and cursor positions: the nearest whole number, ties to even, in 16 bits.
TEST(CheckedArithmetic, WholeNumbers) {
  // At the limits the tie rule decides: 32767.5 goes to the even 32768, out of range, while
  // -32768.5 goes to the even -32768, still inside.
  expectRules({
      {"0.5", [] { return wholeNumber(0.5, testPlace); }, 0, 0},
      {"1.5", [] { return wholeNumber(1.5, testPlace); }, 2, 0},
      {"2.5", [] { return wholeNumber(2.5, testPlace); }, 2, 0},
      {"3.5", [] { return wholeNumber(3.5, testPlace); }, 4, 0},
      {"2.4999", [] { return wholeNumber(2.4999, testPlace); }, 2, 0},
      {"2.5001", [] { return wholeNumber(2.5001, testPlace); }, 3, 0},
      {"-2.5", [] { return wholeNumber(-2.5, testPlace); }, -2, 0},
      {"-3.5", [] { return wholeNumber(-3.5, testPlace); }, -4, 0},
      {"32767.4", [] { return wholeNumber(32767.4, testPlace); }, 32767, 0},
      {"32767.5 rounds to 32768", [] { return wholeNumber(32767.5, testPlace); }, 0, 6},
      {"-32768.5 rounds to -32768", [] { return wholeNumber(-32768.5, testPlace); }, -32768, 0},
      {"-32768.6", [] { return wholeNumber(-32768.6, testPlace); }, 0, 6},
      {"40000", [] { return wholeNumber(40000, testPlace); }, 0, 6},
      {"1e30", [] { return wholeNumber(1e30, testPlace); }, 0, 6},
  });
}

}  // namespace
}  // namespace hene
