/*
 * Turns an option's text, a comma list or a start:end:step range, into values asked for by index.
 * parse does the checking and throws SweepInputError on bad input. A list keeps each item's number
 * beside its text; a range keeps whole-number mantissas under one shared power of ten, and at and
 * textAt work out a value when asked. A range value is first written as decimal text and then read
 * by parseNumber, so it equals that text typed by hand and no rounding adds up along the range.
 */
#include "sweep/sweep_values.h"

#include <algorithm>

#include "console/fault.h"
#include "console/parse_number.h"
#include "sweep/sweep_error.h"

namespace hene {

namespace {

// What a line of input is read with: more mantissa digits, a longer exponent
// or a scale beyond these make the answer 0, which nobody sweeping means.
constexpr int kMaxAnswerDigits = 18;
constexpr int kMaxExponentValue = 324;
constexpr int kMaxScale = 306;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number is digits times ten to the power exponent - fractionDigits: 12.5e3 gives digits 125,
// fractionDigits 1 and exponent 3, so 125e2.
struct DecimalParts {
  bool negative = false;
  std::string digits;  // every mantissa digit as written
  int fractionDigits = 0;
  long exponent = 0;
};

// Empty digits when text is no plain decimal number.
DecimalParts splitDecimal(std::string_view text) {
  DecimalParts parts;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) parts.negative = text[pos++] == '-';
  while (pos < text.size() && isDigit(text[pos])) parts.digits.push_back(text[pos++]);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) {
      parts.digits.push_back(text[pos++]);
      ++parts.fractionDigits;
    }
  }
  // One digit on either side of the point is enough: 5. and .5 pass, a lone sign or point does
  // not.
  if (parts.digits.empty()) return {};
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos == text.size()) return {};
    while (pos < text.size() && isDigit(text[pos])) {
      // Digits past the cap are still consumed but no longer added, so the exponent stays at
      // 1000009 or less and cannot overflow; typedValue then refuses it.
      if (parts.exponent <= 100000) parts.exponent = parts.exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (negative) parts.exponent = -parts.exponent;
  }
  if (pos != text.size()) return {};
  return parts;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

__int128 powerOfTen(int n) {
  __int128 result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

// Zero counts as one digit, and the sign is not counted.
int digitCount(__int128 value) {
  if (value < 0) value = -value;
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

}  // namespace

// Tests the form alone: 1e999 passes here, though typedValue refuses it for its size.
bool isDecimalNumber(std::string_view text) { return !splitDecimal(text).digits.empty(); }

float typedValue(std::string_view text, std::string_view what) {
  const DecimalParts parts = splitDecimal(text);
  if (parts.digits.empty()) {
    throw SweepInputError(std::string(what) + ": " + quoted(text) + " is not a number");
  }
  const long scale = parts.exponent - parts.fractionDigits;
  // Digits count as written, leading zeros included, so 0.5 uses two of the 18.
  if (int(parts.digits.size()) > kMaxAnswerDigits || std::labs(parts.exponent) > kMaxExponentValue ||
      std::labs(scale) > kMaxScale) {
    throw SweepInputError(std::string(what) + ": " + quoted(text) +
                          " has more digits than an answer is read with (at most 18, exponent "
                          "within 306)");
  }
  try {
    return parseNumber(text);
  } catch (const Fault&) {
    throw SweepInputError(std::string(what) + ": " + quoted(text) + " is beyond single precision");
  }
}

std::string SweepValues::decimalText(Decimal value) {
  const bool negative = value.mantissa < 0;
  __int128 m = negative ? -value.mantissa : value.mantissa;
  int e = value.exponent;
  // Zero must leave here: the loop below would never end on it.
  if (m == 0) return "0";
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  std::string digits;
  for (__int128 rest = m; rest > 0; rest /= 10) digits.push_back(char('0' + int(rest % 10)));
  std::reverse(digits.begin(), digits.end());
  const int n = int(digits.size());
  std::string text = negative ? "-" : "";
  // Plain notation is kept while it takes at most 18 digits: 12e3 becomes 12000, 125e-2 becomes
  // 1.25 and 5e-3 becomes 0.005. Longer ones fall through to the exponent form, such as 5e20.
  if (e >= 0 && n + e <= kMaxAnswerDigits) {
    text += digits + std::string(std::size_t(e), '0');
  } else if (e < 0 && -e < n) {
    text += digits.substr(0, std::size_t(n + e)) + "." + digits.substr(std::size_t(n + e));
  } else if (e < 0 && 1 - e <= kMaxAnswerDigits) {
    text += "0." + std::string(std::size_t(-e - n), '0') + digits;
  } else {
    text += digits + "e" + std::to_string(e);
  }
  return text;
}

float SweepValues::at(std::uint64_t index) const {
  if (!isRange_) return list_.at(index);
  // Reading the text back makes the value and what textAt shows for it agree.
  return parseNumber(textAt(index));
}

std::string SweepValues::textAt(std::uint64_t index) const {
  if (!isRange_) return listText_.at(index);
  return decimalText({start_ + __int128(index) * step_, exponent_});
}

SweepValues SweepValues::parse(std::string_view text, std::string_view option) {
  const std::string what = "option " + std::string(option);
  SweepValues values;
  if (text.empty()) throw SweepInputError(what + " needs a value");

  if (text.find(':') == std::string_view::npos) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = text.find(',', from);
      const std::string_view item = text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
      // A trailing comma ends up here too, since the text after it is an empty last item.
      if (item.empty()) throw SweepInputError(what + ": empty item in the list " + quoted(text));
      values.list_.push_back(typedValue(item, what));
      values.listText_.emplace_back(item);
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    return values;
  }

  // start:end:step
  std::string_view parts[3];
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = text.find(':', from);
    // The third part alone must have no colon after it, so 1:2 fails at the second part and
    // 1:2:3:4 at the third.
    if ((colon == std::string_view::npos) != (i == 2)) {
      throw SweepInputError(what + ": a range is start:end:step, not " + quoted(text));
    }
    parts[i] = text.substr(from, colon == std::string_view::npos ? text.npos : colon - from);
    from = colon + 1;
  }
  Decimal bounds[3];
  int exponent = 0;
  for (int i = 0; i < 3; ++i) {
    // Called for its checks, not its result: at most 18 digits and a scale within 306 let the
    // mantissa and exponent below fit their types.
    typedValue(parts[i], what + " (range " + quoted(text) + ")");
    const DecimalParts split = splitDecimal(parts[i]);
    __int128 m = 0;
    for (char c : split.digits) m = m * 10 + (c - '0');
    bounds[i] = {split.negative ? -m : m, int(split.exponent - split.fractionDigits)};
    // The smallest exponent becomes the shared one, so the others only ever scale up by whole
    // powers of ten. For 0:1:0.25 it is -2, and the mantissas become 0, 100 and 25.
    exponent = i == 0 ? bounds[i].exponent : std::min(exponent, bounds[i].exponent);
  }
  for (Decimal& bound : bounds) {
    const int shift = bound.exponent - exponent;
    // Mantissas of up to 36 digits keep end - start within 2e36, while a signed 128-bit integer
    // holds about 1.7e38.
    if (bound.mantissa != 0 && digitCount(bound.mantissa) + shift > 36) {
      throw SweepInputError(what + ": the range " + quoted(text) +
                            " mixes too many decimal places");
    }
    bound.mantissa *= powerOfTen(shift);
    bound.exponent = exponent;
  }
  const __int128 start = bounds[0].mantissa, end = bounds[1].mantissa, step = bounds[2].mantissa;
  if (step == 0) throw SweepInputError(what + ": the range " + quoted(text) + " has a step of 0");
  const __int128 span = end - start;
  // Equal start and end pass with a step of either sign and give a single value.
  if ((span > 0 && step < 0) || (span < 0 && step > 0)) {
    throw SweepInputError(what + ": the step of the range " + quoted(text) +
                          " leads away from its end");
  }
  // The division drops the remainder, so the end is a value only when the step meets it: 0:1:0.3
  // gives 3 steps and the values 0, 0.3, 0.6 and 0.9.
  const __int128 steps = span / step;
  if (steps >= __int128(1) << 62) {
    throw SweepInputError(what + ": the range " + quoted(text) + " has too many values");
  }
  values.isRange_ = true;
  values.start_ = start;
  values.step_ = step;
  values.exponent_ = exponent;
  values.count_ = std::uint64_t(steps) + 1;
  // Every value lies between the first and the last, so these two bound the
  // digits and the magnitude of all of them.
  const __int128 last = start + steps * step;
  if (std::max(digitCount(start), digitCount(last)) > kMaxAnswerDigits) {
    throw SweepInputError(what + ": the values of the range " + quoted(text) +
                          " need more than 18 digits");
  }
  // Puts the first and last texts through typedValue now, so a value beyond single precision there
  // is refused before the sweep starts.
  for (const std::uint64_t index : {std::uint64_t(0), values.count_ - 1}) {
    typedValue(values.textAt(index), what + " (range " + quoted(text) + ")");
  }
  return values;
}

}  // namespace hene
