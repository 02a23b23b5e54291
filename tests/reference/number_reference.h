#pragma once
// Slow, independent references for the plain format, the mask format and the
// typed-number reading, done in exact decimal and binary arithmetic on big
// naturals. They share no code with the program's own number handling so that
// a disagreement points at one of the two.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "big_natural.h"

namespace hene::reference {

// A finite double as sign, decimal digits and exponent: value = digits * 10^exponent,
// the digits without trailing zeros.
struct ExactDecimal {
  bool negative = false;
  std::string digits;  // no leading zeros; "0" for zero
  int exponent = 0;
};

inline ExactDecimal exactDecimal(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  ExactDecimal result;
  result.negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
  int binaryExponent = -1074;
  if (field != 0) {
    mantissa |= std::uint64_t(1) << 52;
    binaryExponent = field - 1075;
  }
  BigNatural number(mantissa);
  if (binaryExponent >= 0) {
    number.shiftLeft(static_cast<unsigned>(binaryExponent));
  } else {
    // m / 2^k = m * 5^k / 10^k
    number.multiplyByPower(5, static_cast<unsigned>(-binaryExponent));
    result.exponent = binaryExponent;
  }
  result.digits = number.decimal();
  while (result.digits.size() > 1 && result.digits.back() == '0') {
    result.digits.pop_back();
    ++result.exponent;
  }
  return result;
}

// Adds one unit in the last place of a digit string; returns true on a carry
// out of the first digit (the string then is all zeros).
inline bool incrementDigits(std::string& digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  return true;
}

// A non-zero value rounded to 16 significant digits, ties to even.
struct SixteenDigits {
  bool negative = false;
  std::string digits;  // 1..16 digits, first non-zero, trailing zeros removed
  int scientific = 0;  // value = d.ddd * 10^scientific
};

inline SixteenDigits sixteenDigits(double value) {
  const ExactDecimal exact = exactDecimal(value);
  SixteenDigits result;
  result.negative = exact.negative;
  std::string digits = exact.digits;
  int scientific = exact.exponent + static_cast<int>(digits.size()) - 1;
  if (digits.size() > 16) {
    const std::string rest = digits.substr(16);
    digits.resize(16);
    bool up = rest[0] > '5';
    if (rest[0] == '5') {
      const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
      up = beyondHalf || ((digits.back() - '0') % 2 == 1);
    }
    if (up && incrementDigits(digits)) {
      digits = "1" + std::string(15, '0');
      ++scientific;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  result.digits = digits;
  result.scientific = scientific;
  return result;
}

inline std::string plainFormat(double value) {
  if (value == 0) return " 0 ";
  const SixteenDigits rounded = sixteenDigits(value);
  const std::string& digits = rounded.digits;
  const int scientific = rounded.scientific;
  std::string magnitude;
  // No double lies so close below 0.1 or 10^16 that its 16-digit form crosses
  // the limit, so judging on the rounded form is judging on the value.
  if (scientific >= -1 && scientific <= 15) {
    const std::size_t whole = static_cast<std::size_t>(scientific + 1);
    if (digits.size() <= whole) {
      magnitude = digits + std::string(whole - digits.size(), '0');
    } else {
      magnitude = digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    magnitude = digits.substr(0, 1);
    if (digits.size() > 1) magnitude += "." + digits.substr(1);
    const int size = std::abs(scientific);
    std::string exponent = std::to_string(size);
    exponent.insert(0, 3 - std::min<std::size_t>(3, exponent.size()), '0');
    magnitude += std::string("E") + (scientific < 0 ? "-" : "+") + exponent;
  }
  return (rounded.negative ? "-" : " ") + magnitude + " ";
}

// Masks of the form #..# or #..#.#..# (at least one # before the point and,
// when there is a point, at least one after it).
inline std::string maskFormat(int integerPlaces, int decimals, double value) {
  const int width = integerPlaces + decimals + (decimals > 0 ? 1 : 0);
  auto overflow = [value] {
    std::string text = "%" + plainFormat(value);
    if (text[1] == ' ') text.erase(1, 1);  // a minus stays
    return text;
  };

  bool negative = false;
  std::string whole, fraction;  // exact 16-digit value split at the point
  if (value != 0) {
    const SixteenDigits rounded = sixteenDigits(value);
    if (rounded.scientific >= -36) {
      negative = rounded.negative;
      const int point = rounded.scientific + 1;  // digits before the point
      const std::string& digits = rounded.digits;
      if (point > 0) {
        const std::size_t p = static_cast<std::size_t>(point);
        whole = digits.substr(0, std::min(p, digits.size()));
        whole += std::string(p - whole.size(), '0');
        if (digits.size() > p) fraction = digits.substr(p);
      } else {
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
      }
    }
  }

  const std::size_t places = static_cast<std::size_t>(decimals);
  if (fraction.size() > places) {
    const bool up = fraction[places] >= '5';
    fraction.resize(places);
    if (up) {
      std::string all = whole + fraction;
      if (incrementDigits(all)) all.insert(0, "1");
      whole = all.substr(0, all.size() - places);
      fraction = all.substr(all.size() - places);
    }
  } else {
    fraction += std::string(places - fraction.size(), '0');
  }
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));

  std::string field = decimals > 0 ? "." + fraction : "";
  if (static_cast<int>(whole.size()) > integerPlaces) return overflow();
  field.insert(0, whole.empty() ? "0" : whole);
  if (negative) field.insert(0, "-");
  if (static_cast<int>(field.size()) > width) return overflow();
  return std::string(static_cast<std::size_t>(width) - field.size(), ' ') + field;
}

// The exact rational numerator/denominator rounded to single precision, ties to
// even, subnormals included; nullopt when the magnitude rounds beyond the float
// range.
inline std::optional<float> roundToFloat(const BigNatural& numerator,
                                         const BigNatural& denominator) {
  if (numerator.isZero()) return 0.0f;
  int exponent = numerator.bitLength() - denominator.bitLength() - 24;
  for (;;) {
    const int used = std::max(exponent, -149);
    BigNatural rest = numerator, divisor = denominator;
    if (used < 0) rest.shiftLeft(static_cast<unsigned>(-used));
    if (used > 0) divisor.shiftLeft(static_cast<unsigned>(used));
    std::uint64_t quotient = 0;
    BigNatural step = divisor;
    step.shiftLeft(26);
    for (int bit = 26; bit >= 0; --bit, step.shiftRightOne()) {
      if (compare(rest, step) >= 0) {
        rest.subtract(step);
        quotient |= std::uint64_t(1) << bit;
      }
    }
    if (quotient >= (std::uint64_t(1) << 24) && used == exponent) {
      ++exponent;  // the estimate was one bit short
      continue;
    }
    BigNatural twice = rest;
    twice.shiftLeft(1);
    const int half = compare(twice, divisor);
    if (half > 0 || (half == 0 && (quotient & 1) != 0)) ++quotient;
    const double magnitude = std::ldexp(static_cast<double>(quotient), used);
    if (magnitude >= 0x1p128) return std::nullopt;
    return static_cast<float>(magnitude);
  }
}

// The answer to a typed line: the number, or nullopt when the line names a
// magnitude beyond single precision (a fault).
inline std::optional<float> typedNumber(std::string_view line) {
  std::size_t at = 0;
  auto peek = [&](std::size_t ahead = 0) -> char {
    return at + ahead < line.size() ? line[at + ahead] : '\0';
  };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  while (peek() == ' ') ++at;

  if (peek() == '&') {
    ++at;
    int base = 0;
    const char marker = peek();
    if (marker == 'H' || marker == 'h') base = 16;
    if (marker == 'O' || marker == 'o' || marker == 'Q' || marker == 'q') base = 8;
    if (marker == 'B' || marker == 'b') base = 2;
    if (base != 0) {
      ++at;
    } else if (marker >= '0' && marker <= '7') {
      base = 8;
    } else {
      return 0.0f;
    }
    auto digitValue = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return 99;
    };
    long value = 0;
    int count = 0;
    bool tooLarge = false;
    while (digitValue(peek()) < base) {
      value = value * base + digitValue(peek());
      if (value > 0xffff) {
        tooLarge = true;
        value = 0xffff;
      }
      ++count;
      ++at;
    }
    if (count == 0 || tooLarge) return 0.0f;
    return static_cast<float>(value >= 0x8000 ? value - 0x10000 : value);
  }

  bool negative = false;
  if (peek() == '+' || peek() == '-') {
    negative = peek() == '-';
    ++at;
  }
  std::string mantissa;
  int fractionDigits = 0;
  while (isDigit(peek())) mantissa.push_back(line[at++]);
  if (peek() == '.') {
    ++at;
    while (isDigit(peek())) {
      mantissa.push_back(line[at++]);
      ++fractionDigits;
    }
  }
  if (mantissa.empty() || mantissa.size() > 18) return 0.0f;
  long exponent = 0;
  const char marker = peek();
  if (marker == 'E' || marker == 'e' || marker == 'D' || marker == 'd') {
    ++at;
    bool exponentNegative = false;
    if (peek() == '+' || peek() == '-') {
      exponentNegative = peek() == '-';
      ++at;
    }
    if (!isDigit(peek())) return 0.0f;
    while (isDigit(peek())) {
      exponent = std::min(exponent * 10 + (line[at++] - '0'), 100000L);
    }
    if (exponent > 324) return 0.0f;
    if (exponentNegative) exponent = -exponent;
  }
  const long scale = exponent - fractionDigits;
  if (scale < -306 || scale > 306) return 0.0f;

  BigNatural numerator(std::stoull(mantissa));
  BigNatural denominator(1);
  if (scale >= 0) {
    numerator.multiplyByPower(10, static_cast<unsigned>(scale));
  } else {
    denominator.multiplyByPower(10, static_cast<unsigned>(-scale));
  }
  const std::optional<float> magnitude = roundToFloat(numerator, denominator);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

}  // namespace hene::reference
