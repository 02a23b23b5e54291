#pragma once
// Numbers as a person reads them: a few significant digits, no trailing
// zeros, a short exponent ("51.333", "0.0012", "1.5e-5").

#include <string>

namespace hene {

enum class NumberNotation {
  Shortest,           // an exponent where %g takes one: "2e1" in one digit
  PlainUpTo17Digits,  // a whole number of up to 17 digits without one: "20"
};

// `digits` significant digits (1 to 17).
std::string readableNumber(double value, int digits,
                           NumberNotation notation = NumberNotation::Shortest);

}  // namespace hene
