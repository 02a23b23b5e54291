/*
 * Prints the value with %g, which drops trailing zeros, then shortens the exponent by removing its
 * plus sign and leading zeros.
 */
#include "design/readable_number.h"

#include <algorithm>
#include <cstdio>

namespace hene {

std::string readableNumber(double value, int digits) {
  // The upper limit also keeps the longest %g output well inside the 64-byte buffer.
  digits = std::clamp(digits, 1, 17);
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  std::string out(text);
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
