/*
 * Turns the start of a typed line into a float. parseNumber skips blanks, then sends what follows
 * a leading '&' to parseBased and any other text to parseDecimal. Both read as far as the
 * characters fit, ignore the rest and answer 0 when they find no usable number. Only parseDecimal
 * raises a fault, when the result is too large for a float.
 */
#include "base/parse_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/fault.h"

namespace hene {

namespace {

constexpr std::size_t kMaxMantissaDigits = 18;
constexpr int kMaxExponentDigitsValue = 324;
constexpr int kMaxDecimalExponent = 306;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// 99 is above every base used here, so a character that is no digit ends the number in parseBased
// through the same test as a digit too large for the base.
int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  c = lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// The text after '&': a whole number of at most 16 bits, read as signed.
float parseBased(std::string_view s) {
  if (s.empty()) return 0.0f;
  int base = 8;  // '&' directly followed by a digit
  std::size_t pos = 0;
  switch (lower(s[0])) {
    case 'h':
      base = 16;
      pos = 1;
      break;
    case 'o':
    case 'q':
      base = 8;
      pos = 1;
      break;
    case 'b':
      base = 2;
      pos = 1;
      break;
    default:
      if (!isDigit(s[0])) return 0.0f;
  }
  std::uint32_t value = 0;
  bool anyDigit = false;
  for (; pos < s.size(); ++pos) {
    const int d = digitValue(s[pos]);
    if (d >= base) break;
    anyDigit = true;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    // Tested after each digit, so the value before a multiplication is at most 0xFFFF and the 32
    // bits cannot wrap, however many leading zeros or digits are typed.
    if (value > 0xFFFF) return 0.0f;
  }
  if (!anyDigit) return 0.0f;
  const int signedValue =
      value >= 0x8000 ? static_cast<int>(value) - 0x10000 : static_cast<int>(value);
  return static_cast<float>(signedValue);
}

float parseDecimal(std::string_view s, Place where) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    negative = s[pos] == '-';
    ++pos;
  }
  std::string mantissa;  // every digit, leading and trailing zeros included
  int fractionDigits = 0;
  while (pos < s.size() && isDigit(s[pos])) mantissa.push_back(s[pos++]);
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    while (pos < s.size() && isDigit(s[pos])) {
      mantissa.push_back(s[pos++]);
      ++fractionDigits;
    }
  }
  if (mantissa.empty()) return 0.0f;

  int exponent = 0;
  if (pos < s.size()) {
    const char marker = lower(s[pos]);
    if (marker == 'e' || marker == 'd') {
      ++pos;
      bool exponentNegative = false;
      if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        exponentNegative = s[pos] == '-';
        ++pos;
      }
      bool anyDigit = false;
      for (; pos < s.size() && isDigit(s[pos]); ++pos) {
        anyDigit = true;
        // Once past the limit the exponent stops growing, at 3249 at most, so a long run of digits
        // cannot overflow the int; the loop still consumes them.
        if (exponent <= kMaxExponentDigitsValue) exponent = exponent * 10 + (s[pos] - '0');
      }
      // A marker without digits spoils the whole number: "1E" gives 0, while "1abc" gives 1.
      if (!anyDigit) return 0.0f;
      if (exponent > kMaxExponentDigitsValue) return 0.0f;
      if (exponentNegative) exponent = -exponent;
    }
  }
  if (mantissa.size() > kMaxMantissaDigits) return 0.0f;

  // The exponent of the last mantissa digit: value = mantissa * 10^scale.
  const int scale = exponent - fractionDigits;
  // The limit is on the scale, not the typed exponent: "1.5E307" has scale 307 - 1 = 306 and goes
  // on to overflow, while "1E307" has scale 307 and gives 0.
  if (scale < -kMaxDecimalExponent || scale > kMaxDecimalExponent) return 0.0f;

  // Whole-number mantissa and exponent, no point: the conversion rounds the
  // exact decimal value once, straight to single precision, whatever the
  // locale. Going through double first could round twice.
  std::string text = mantissa;
  text.push_back('e');
  text.append(std::to_string(scale));
  const float magnitude = std::strtof(text.c_str(), nullptr);
  // Only overflow is a fault; a magnitude too small quietly becomes 0, which keeps its minus sign
  // below.
  if (std::isinf(magnitude)) raiseFault(fault::overflow, where);
  return negative ? -magnitude : magnitude;
}

}  // namespace

float parseNumber(std::string_view line, Place where) {
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  line.remove_prefix(pos);
  if (!line.empty() && line[0] == '&') return parseBased(line.substr(1));
  return parseDecimal(line, where);
}

}  // namespace hene
