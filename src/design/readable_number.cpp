#include "design/readable_number.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hene {

std::string readableNumber(double value, int digits, NumberNotation notation) {
  digits = std::clamp(digits, 1, 17);
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  std::string out(text);
  // Rounded to fewer digits than its whole part has, a number reads better
  // as its whole part: "20", not "2e1".
  if (notation == NumberNotation::PlainUpTo17Digits && out.find("e+") != std::string::npos &&
      std::fabs(std::strtod(text, nullptr)) < 1e17) {
    std::snprintf(text, sizeof text, "%.0f", std::strtod(text, nullptr));
    return text;
  }
  // "1.5e-05" -> "1.5e-5", "2e+20" -> "2e20"
  const std::size_t e = out.find('e');
  if (e != std::string::npos) {
    std::string mantissa = out.substr(0, e), exponent = out.substr(e + 1);
    const bool negative = exponent[0] == '-';
    exponent.erase(0, exponent.find_first_not_of("+-"));
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    out = mantissa + "e" + (negative ? "-" : "") + exponent;
  }
  return out;
}

}  // namespace hene
