/*
 * Reads typed decimal numbers and the lists and ranges of a sweep option, and gives back each
 * value by its index. Text is split into digits and a power of ten, and values are kept as integer
 * mantissas with a shared exponent, so the steps of a range add up exactly and no rounding error
 * grows along it. parse builds one segment for each item of the list; at and textAt find the
 * segment of an index and compute the value on demand, so a long range takes no more memory than a
 * short one. A float is made only at the end, from decimal text.
 */
#include "batch/sweep_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "base/fault.h"
#include "base/input_error.h"
#include "base/number_format.h"
#include "base/parse_number.h"

namespace hene {

constexpr FaultPlaces place{61};  // this file's number in the fault report (README)

namespace {

// What a line of input is read with: more mantissa digits, a longer exponent
// or a scale beyond these make the answer 0, which nobody sweeping means.
constexpr int kMaxAnswerDigits = 18;
constexpr int kMaxExponentValue = 324;
// The scale is the power of ten of the last digit written, the exponent less the digits after the
// point: 1.25e3 has exponent 3 and scale 3 - 2 = 1.
constexpr int kMaxScale = 306;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value is digits * 10^(exponent - fractionDigits), negated when negative is set. Leading and
// trailing zeros stay in digits and count towards the limit of 18.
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
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
    parts.negative = text[pos++] == '-';
  while (pos < text.size() && isDigit(text[pos])) parts.digits.push_back(text[pos++]);
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && isDigit(text[pos])) {
      parts.digits.push_back(text[pos++]);
      ++parts.fractionDigits;
    }
  }
  // A sign or a point alone has no digit and is refused here, while "5." and ".5" pass.
  if (parts.digits.empty()) return {};
  if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos == text.size()) return {};
    while (pos < text.size() && isDigit(text[pos])) {
      // The exponent stops growing once past 100000, so a long run of digits cannot overflow it,
      // yet it stays far beyond the limits tested later. The remaining digits are still consumed,
      // to let the check of the end of the text work.
      if (parts.exponent <= 100000) parts.exponent = parts.exponent * 10 + (text[pos] - '0');
      ++pos;
    }
    if (negative) parts.exponent = -parts.exponent;
  }
  if (pos != text.size()) return {};
  return parts;
}

std::string quoted(std::string_view text) { return quotedInput(text); }

__int128 powerOfTen(int n) {
  __int128 result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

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

// Tests the form alone: 1e999 is a decimal number here, though typedValueMistake refuses it.
bool isDecimalNumber(std::string_view text) { return !splitDecimal(text).digits.empty(); }

// Returns the end of an error message, to follow the quoted text, or an empty string when the
// number is good. Only in that last case is value to be used.
static std::string typedValueMistake(std::string_view text, float& value) {
  const DecimalParts parts = splitDecimal(text);
  if (parts.digits.empty()) return " is not a number";
  const long scale = parts.exponent - parts.fractionDigits;
  if (int(parts.digits.size()) > kMaxAnswerDigits ||
      std::labs(parts.exponent) > kMaxExponentValue || std::labs(scale) > kMaxScale) {
    return " has more digits than an answer is read with (at most 18, exponent within 306)";
  }
  // The form and the limits are settled by now, so a fault of parseNumber is reported as a value
  // out of a float's range.
  if (catchFault([&] { value = parseNumber(text, place(1)); })) {
    return " is beyond single precision";
  }
  return {};
}

std::string typedValueMistake(std::string_view text) {
  float value = 0;
  return typedValueMistake(text, value);
}

float typedValue(std::string_view text, std::string_view what) {
  float value = 0;
  if (const std::string mistake = typedValueMistake(text, value); !mistake.empty())
    throw InputError(std::string(what) + ": " + quoted(text) + mistake);
  return value;
}

// Rewrites a number that breaks the limits merely by its zeros or its way of writing into one
// within them. 0.5 followed by 19 more zeros has 21 digits; the zeros are dropped and it becomes
// 5e-1. Text that is no number, or has more than 18 significant digits, comes back as it was.
std::string answerText(std::string_view text) {
  const DecimalParts parts = splitDecimal(text);
  if (parts.digits.empty()) return std::string(text);
  const long scale = parts.exponent - parts.fractionDigits;
  if (int(parts.digits.size()) <= kMaxAnswerDigits &&
      std::labs(parts.exponent) <= kMaxExponentValue && std::labs(scale) <= kMaxScale) {
    return std::string(text);
  }
  const std::size_t first = parts.digits.find_first_not_of('0');
  const std::string sign = parts.negative ? "-" : "";
  if (first == std::string::npos) return sign + "0";
  std::string digits = parts.digits.substr(first);
  long lastScale = scale;  // of the last digit
  while (digits.size() > 1 && digits.back() == '0') {
    // Each zero dropped moves the last digit up one place, so the scale rises by one and the value
    // stays the same.
    digits.pop_back();
    ++lastScale;
  }
  if (int(digits.size()) > kMaxAnswerDigits) return std::string(text);
  const long exponent = lastScale + long(digits.size()) - 1;  // of the first digit
  if (lastScale < -kMaxScale) return sign + "0";              // below 1e-288: 0 as a float
  // Zeros after the point bring the scale within what an answer takes.
  const std::size_t fraction =
      std::size_t(std::max(long(digits.size()) - 1, exponent - long(kMaxScale)));
  if (long(fraction) + 1 > kMaxAnswerDigits) return std::string(text);  // beyond any float
  std::string out = sign + digits.substr(0, 1);
  // For 1e310 the scale is 310, so 310 - 306 = 4 zeros are added: 1.0000e310 has scale 306.
  if (fraction > 0)
    out += "." + digits.substr(1) + std::string(fraction - (digits.size() - 1), '0');
  return out + "e" + std::to_string(exponent);
}

// The shortest plain text of mantissa * 10^exponent that an answer line reads.
static std::string decimalText(__int128 mantissa, int e) {
  const bool negative = mantissa < 0;
  __int128 m = negative ? -mantissa : mantissa;
  if (m == 0) return "0";
  // Trailing zeros go into the exponent first, so equal values give the same text: 50 * 10^-2 and
  // 5 * 10^-1 both give 0.5. Zero has returned above, as this loop would not end on it.
  while (m % 10 == 0) {
    m /= 10;
    ++e;
  }
  std::string digits;
  for (__int128 rest = m; rest > 0; rest /= 10) digits.push_back(char('0' + int(rest % 10)));
  std::reverse(digits.begin(), digits.end());
  const int n = int(digits.size());
  std::string text = negative ? "-" : "";
  // With n digits there are four forms: 12 * 10^3 gives 12000, 15 * 10^-1 gives 1.5, 5 * 10^-3
  // gives 0.005, and what would need more than 18 digits written out keeps an exponent, as 1e18
  // does.
  if (e >= 0 && n + e <= kMaxAnswerDigits) {
    text += digits + std::string(std::size_t(e), '0');
  } else if (e < 0 && -e < n) {
    const auto point =
        std::size_t(n + e);  // NOLINT(bugprone-misplaced-widening-cast): 0 < n + e < n
    text += digits.substr(0, point) + "." + digits.substr(point);
  } else if (e < 0 && 1 - e <= kMaxAnswerDigits) {
    text += "0." + std::string(std::size_t(-e - n), '0') + digits;
  } else {
    text += digits + "e" + std::to_string(e);
  }
  return text;
}

// Finds the segment that holds index and turns index into the position within it. For "1,2:4:1"
// the ends are 1 and 4: index 2 falls in the second segment, and 2 - (4 - 3) = 1 is its second
// value, 3.
const SweepValues::Segment& SweepValues::segmentOf(std::uint64_t& index) const {
  if (index >= size()) throw std::out_of_range("SweepValues index");
  const auto found = std::upper_bound(segments_.begin(), segments_.end(), index,
                                      [](std::uint64_t i, const Segment& s) { return i < s.end; });
  index -= found->end - found->count;
  return *found;
}

// Reads the very text that textAt gives, so the float and the text of a value cannot disagree.
float SweepValues::at(std::uint64_t index) const { return parseNumber(textAt(index), place(2)); }

std::string SweepValues::textAt(std::uint64_t index) const {
  const Segment& segment = segmentOf(index);
  return decimalText(segment.start + __int128(index) * segment.step, segment.exponent);
}

SweepValues::Segment SweepValues::parseValue(std::string_view text, const std::string& what) {
  // Called for its checks, the float being dropped: at most 18 digits are let through, so the
  // mantissa below fits with ample room.
  typedValue(text, what);
  const DecimalParts split = splitDecimal(text);
  __int128 m = 0;
  for (char c : split.digits) m = m * 10 + (c - '0');
  Segment segment;
  segment.start = split.negative ? -m : m;
  segment.exponent = int(split.exponent - split.fractionDigits);
  return segment;
}

SweepValues::Segment SweepValues::parseRange(std::string_view text, const std::string& option) {
  const std::string what = option + " (range " + quoted(text) + ")";
  std::string_view parts[3];
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    const std::size_t colon = text.find(':', from);
    // The first two parts must end at a colon and the third must not, which refuses both 1:2 and
    // 1:2:3:4.
    if ((colon == std::string_view::npos) != (i == 2)) {
      throw InputError(option + ": a range is start:end:step, not " + quoted(text));
    }
    parts[i] = text.substr(from, colon == std::string_view::npos ? text.npos : colon - from);
    from = colon + 1;
  }
  Segment bounds[3];
  int exponent = 0;
  for (int i = 0; i < 3; ++i) {
    bounds[i] = parseValue(parts[i], what);
    // The smallest exponent of the three becomes the common one, so that each bound is a whole
    // number in it: 0:1:0.3 becomes 0, 10 and 3 with exponent -1.
    exponent = i == 0 ? bounds[i].exponent : std::min(exponent, bounds[i].exponent);
  }
  for (Segment& bound : bounds) {
    const int shift = bound.exponent - exponent;
    if (bound.start == 0) continue;  // 0 in any scale, and 10^shift may not fit
    // Tested before the multiplication: 36 digits fit in 128 bits, with room for the difference of
    // two bounds.
    if (digitCount(bound.start) + shift > 36) {
      throw InputError(option + ": the range " + quoted(text) + " mixes too many decimal places");
    }
    bound.start *= powerOfTen(shift);
  }
  const __int128 start = bounds[0].start, end = bounds[1].start, step = bounds[2].start;
  if (step == 0) throw InputError(option + ": the range " + quoted(text) + " has a step of 0");
  const __int128 span = end - start;
  if ((span > 0 && step < 0) || (span < 0 && step > 0)) {
    throw InputError(option + ": the step of the range " + quoted(text) +
                     " leads away from its end");
  }
  // The division drops the remainder, so a range may stop short of its end: for 0:1:0.3, 10 / 3 =
  // 3 steps give 0, 0.3, 0.6 and 0.9. Equal start and end give one value, whatever the sign of the
  // step.
  const __int128 steps = span / step;
  if (steps >= __int128(1) << 62) {
    throw InputError(option + ": the range " + quoted(text) + " has too many values");
  }
  // Every value lies between the first and the last, so these two bound the
  // digits and the magnitude of all of them.
  const __int128 last = start + steps * step;
  if (std::max(digitCount(start), digitCount(last)) > kMaxAnswerDigits) {
    throw InputError(option + ": the values of the range " + quoted(text) +
                     " need more than 18 digits");
  }
  // The last value is computed, not typed, so its text has to pass the same checks as a typed one.
  typedValue(decimalText(last, exponent), what);
  Segment segment;
  segment.count = std::uint64_t(steps) + 1;
  segment.start = start;
  segment.step = step;
  segment.exponent = exponent;
  return segment;
}

SweepValues SweepValues::parse(std::string_view text, std::string_view option) {
  const std::string what = "option " + std::string(option);
  if (text.empty()) throw InputError(what + " needs a value");
  SweepValues values;
  std::uint64_t total = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const std::string_view item =
        text.substr(from, comma == std::string_view::npos ? text.npos : comma - from);
    // Catches a doubled, leading or trailing comma: after the last comma of "1," the item is
    // empty.
    if (item.empty()) throw InputError(what + ": empty item in the list " + quoted(text));
    Segment segment =
        item.find(':') == std::string_view::npos ? parseValue(item, what) : parseRange(item, what);
    // Compared by subtraction, which cannot wrap since total stays at or below 2^62.
    if (segment.count > (std::uint64_t(1) << 62) - total) {
      throw InputError(what + ": too many values in " + quoted(text));
    }
    total += segment.count;
    // end is the running total, one past the segment's last index; the search in segmentOf needs
    // these ends in rising order.
    segment.end = total;
    values.segments_.push_back(segment);
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return values;
}

// Rounds to a float and passes it through its shortest text, so that it meets the same checks as a
// typed number. Infinities and NaN have no such text and are returned as they are.
float typedFloat(double value) {
  const float rounded = float(value);
  if (!std::isfinite(rounded)) return rounded;
  // The shortest text of a finite float is always a number an answer reads.
  return typedValue(shortest(rounded), "a typed value");
}

}  // namespace hene
