/*
 * Reads tolerances and draws varied designs from them. parseTolerance reduces each text to an
 * amount that is absolute or a fraction of the nominal value; drawnInputs scales one random offset
 * per input by halfWidth and rounds the result as a typed answer.
 */
#include "batch/tolerance_draws.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/input_error.h"
#include "batch/input_units.h"
#include "batch/random_numbers.h"
#include "batch/sweep_values.h"

namespace hene {

// The magnitude keeps the width positive for a negative nominal: 3% of -5 gives 0.15. A negative
// width would make drawnInputs leave the input unvaried.
double InputTolerance::halfWidth(float nominal) const {
  return relative ? amount * std::fabs(double(nominal)) : amount;
}

bool ToleranceDraws::any() const {
  return std::any_of(tolerances.begin(), tolerances.end(),
                     [](const InputTolerance& t) { return t.amount > 0; });
}

InputTolerance parseTolerance(std::string_view text, int input) {
  const InputRow& row = kInputs[std::size_t(input)];
  const std::string option = "--tol-" + std::string(row.name);
  const std::string what = "option " + option;
  InputTolerance tolerance;
  std::string_view number = text;
  std::string inOwn;
  if (!number.empty() && number.back() == '%') {
    tolerance.relative = true;
    number.remove_suffix(1);
  } else {
    // An amount in a unit of its own: the same amount in the input's unit.
    try {
      inOwn = inUnit(number, row.unit, option);
    } catch (const InputError& error) {
      throw InputError(what + ": " + error.what());
    }
    // From here number is a view into inOwn, which therefore lives outside this branch and must
    // not change until the parsing is done.
    number = inOwn;
  }
  if (!isDecimalNumber(number)) {
    throw InputError(what + ": " + quotedInput(text) +
                     " is no tolerance; write an amount (0.5) or a percentage (3%)");
  }
  double value = 0;
  const bool read =
      std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc();
  if (read && !(value >= 0)) {
    throw InputError(what + ": the tolerance " + std::string(text) + " is below 0");
  }
  // Beyond single precision no sample could be typed (and unread it would be 0).
  if (!read || !(value <= std::numeric_limits<float>::max())) {
    throw InputError(what + ": the tolerance " + std::string(text) + " is out of range");
  }
  // "3%" is kept as 0.03, "0.5" as 0.5.
  tolerance.amount = tolerance.relative ? value / 100 : value;
  return tolerance;
}

DesignInputs drawnInputs(const DesignInputs& nominal, const ToleranceDraws& draws,
                         std::uint64_t index) {
  // The product wraps modulo 2^64, and the index then gives each sample of one seed its own
  // starting value, so a sample can be drawn without those before it.
  RandomNumbers random(draws.seed * 0xD1B54A32D192ED03ull + index);
  DesignInputs inputs = nominal;
  for (int input = 0; input < kInputCount; ++input) {
    // An offset is drawn even for a zero tolerance; skipping it would shift the draws of the
    // inputs after it.
    const double half = draws.tolerances[std::size_t(input)].halfWidth(nominal[input]);
    double offset = 0;
    if (draws.normal) {
      do offset = random.normal() / 3;
      while (std::fabs(offset) > 1);
    } else {
      // A uniform 0.75 becomes 0.5; with a nominal of 2 and a half-width of 0.06 the input is
      // 2.03.
      offset = 2 * random.uniform() - 1;
    }
    // A zero tolerance leaves the input exactly as it is.
    if (half > 0) inputs[input] = typedFloat(double(nominal[input]) + offset * half);
  }
  return inputs;
}

}  // namespace hene
