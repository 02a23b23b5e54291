#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hene {

namespace {

constexpr int kDigits = 16;
constexpr double kFixedLimit = 1e16;  // exact in binary

// A value as the plain format sees it: sign, up to 16 significant digits
// (no trailing zeros, the first one not 0) and the decimal exponent of the
// first digit, so that |value| = d1.d2d3... * 10^exponent. No digits: zero.
struct Decimal16 {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal16 toDecimal16(double value) {
  Decimal16 d;
  if (value == 0.0) return d;  // either sign of zero
  d.negative = std::signbit(value);
  // to_chars with a precision rounds the exact binary value to nearest, ties
  // to even, and unlike printf it ignores the locale's decimal point.
  char buffer[40];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                              std::chars_format::scientific, kDigits - 1);
  // buffer: d.ddddddddddddddde[+-]xx
  const char* p = buffer;
  d.digits.reserve(kDigits);
  d.digits.push_back(*p++);
  ++p;  // the point
  while (*p != 'e') d.digits.push_back(*p++);
  ++p;
  std::from_chars(*p == '+' ? p + 1 : p, result.ptr, d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void appendExponent(std::string& out, int exponent) {
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  int e = exponent < 0 ? -exponent : exponent;
  out.push_back(char('0' + e / 100));
  out.push_back(char('0' + e / 10 % 10));
  out.push_back(char('0' + e % 10));
}

}  // namespace

std::string formatPlain(double value) {
  if (value == 0.0) return " 0 ";
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";

  std::string out;
  out.push_back(value < 0 ? '-' : ' ');

  // Whole numbers (counters, table indices) are the common case: their digits
  // are exact, so they need no rounding.
  double magnitude = std::fabs(value);
  if (magnitude < kFixedLimit && magnitude == std::floor(magnitude)) {
    char buffer[24];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(magnitude));
    out.append(buffer, result.ptr);
    out.push_back(' ');
    return out;
  }

  Decimal16 d = toDecimal16(value);
  // The notation follows the rounded value. No double below 1e16 rounds up to
  // 1e16, nor does one below 0.1 round up to 0.1, so this agrees with
  // judging on the binary value.
  if (d.exponent >= -1 && d.exponent < kDigits) {
    const int integerDigits = d.exponent + 1;  // 0 for .1 to .999...
    const int count = static_cast<int>(d.digits.size());
    if (count <= integerDigits) {
      out.append(d.digits);
      out.append(static_cast<std::size_t>(integerDigits - count), '0');
    } else {
      out.append(d.digits, 0, static_cast<std::size_t>(integerDigits));
      out.push_back('.');
      out.append(d.digits, static_cast<std::size_t>(integerDigits), std::string::npos);
    }
  } else {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1, std::string::npos);
    }
    appendExponent(out, d.exponent);
  }
  out.push_back(' ');
  return out;
}

namespace {

// The mask could not hold the value: a percent sign and the plain form.
std::string overflowForm(double value) {
  std::string plain = formatPlain(value);
  if (plain[0] == ' ') plain.erase(0, 1);  // a minus stays
  return "%" + plain;
}

}  // namespace

std::string formatUsing(std::string_view mask, double value) {
  const auto point = mask.find('.');
  const bool hasPoint = point != std::string_view::npos;
  const int i = static_cast<int>(hasPoint ? point : mask.size());
  const int f = hasPoint ? static_cast<int>(mask.size() - point - 1) : 0;
  const int width = static_cast<int>(mask.size());

  // Not reachable from a stored value; shown like an overflow.
  if (!std::isfinite(value)) return overflowForm(value);

  Decimal16 d = toDecimal16(value);
  if (!d.digits.empty() && d.exponent < -36) d = Decimal16{};  // a positive zero

  // The value in fixed notation: integer digits (none below 1) and fraction.
  std::string integer;
  std::string fraction;
  if (!d.digits.empty()) {
    if (d.exponent >= 0) {
      const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
      if (d.digits.size() <= integerDigits) {
        integer = d.digits;
        integer.append(integerDigits - d.digits.size(), '0');
      } else {
        integer = d.digits.substr(0, integerDigits);
        fraction = d.digits.substr(integerDigits);
      }
    } else {
      fraction.assign(static_cast<std::size_t>(-d.exponent - 1), '0');
      fraction.append(d.digits);
    }
  }

  // Half up on the decimal digits, carrying to the left.
  if (static_cast<int>(fraction.size()) > f) {
    const bool up = fraction[static_cast<std::size_t>(f)] >= '5';
    fraction.resize(static_cast<std::size_t>(f));
    if (up) {
      std::string all = integer + fraction;
      int k = static_cast<int>(all.size()) - 1;
      while (k >= 0 && all[static_cast<std::size_t>(k)] == '9') {
        all[static_cast<std::size_t>(k)] = '0';
        --k;
      }
      if (k >= 0) {
        ++all[static_cast<std::size_t>(k)];
      } else {
        all.insert(all.begin(), '1');
      }
      integer = all.substr(0, all.size() - static_cast<std::size_t>(f));
      fraction = all.substr(all.size() - static_cast<std::size_t>(f));
    }
  } else {
    fraction.append(static_cast<std::size_t>(f) - fraction.size(), '0');
  }
  if (integer.empty()) integer = "0";

  const int needed = static_cast<int>(integer.size()) + (d.negative ? 1 : 0);
  if (static_cast<int>(integer.size()) > i || needed > i) {
    return overflowForm(value);
  }

  std::string field;
  if (d.negative) field.push_back('-');
  field.append(integer);
  if (f > 0) {
    field.push_back('.');
    field.append(fraction);
  }
  if (static_cast<int>(field.size()) < width) {
    field.insert(0, static_cast<std::size_t>(width - static_cast<int>(field.size())), ' ');
  }
  return field;
}

namespace {

template <typename Number>
void appendShortestOf(std::string& out, Number value) {
  char text[64];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

void appendShortest(std::string& out, float value) { appendShortestOf(out, value); }
void appendShortest(std::string& out, double value) { appendShortestOf(out, value); }

std::string shortest(float value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

std::string shortest(double value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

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
