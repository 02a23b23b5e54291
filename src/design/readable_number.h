#pragma once
// Numbers as a person reads them: a few significant digits, no trailing
// zeros, a short exponent ("51.333", "0.0012", "1.5e-5").

#include <string>

namespace hene {

// `digits` significant digits (1 to 17).
std::string readableNumber(double value, int digits);

}  // namespace hene
