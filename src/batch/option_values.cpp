/*
 * Reads option values strictly: the whole text has to be the number, and it has to lie in the
 * range asked for. Otherwise an InputError quotes the text and tells the range.
 */
#include "batch/option_values.h"

#include <charconv>
#include <cmath>

#include "base/input_error.h"
#include "batch/sweep_values.h"

namespace hene {

namespace {

double numberOption(const std::string& text, const std::string& option, bool zeroAllowed) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars alone would take "inf" and "nan" and stop quietly at the x of "2.5x", so the form,
  // the end reached and finiteness are tested as well. The range test is negated, so a value that
  // compares false is refused.
  if (!isDecimalNumber(text) || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || !(zeroAllowed ? value >= 0 : value > 0)) {
    throw InputError("option " + option + ": " + quotedInput(text) + " is no number " +
                     (zeroAllowed ? "of at least 0" : "above 0"));
  }
  return value;
}

}  // namespace

std::uint64_t countOption(const std::string& text, const std::string& option, std::uint64_t lo,
                          std::uint64_t hi) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no minus for an unsigned type, so "-1" is refused and does not wrap round;
  // 2^64 comes back as an error, and "2.0" stops at the point, before the end.
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
    throw InputError("option " + option + ": " + quotedInput(text) + " is no whole number from " +
                     std::to_string(lo) + " to " + std::to_string(hi));
  }
  return value;
}

double positiveOption(const std::string& text, const std::string& option) {
  return numberOption(text, option, false);
}

double nonNegativeOption(const std::string& text, const std::string& option) {
  return numberOption(text, option, true);
}

}  // namespace hene
