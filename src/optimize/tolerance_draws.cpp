/*
 * Reads tolerances as typed, draws inputs varied within them around a nominal design, and
 * interpolates quantiles of sorted values. Each sample seeds its own generator from the draws'
 * seed and the sample's index, so it comes out the same whatever other samples are drawn, and in
 * whatever order.
 */
#include "optimize/tolerance_draws.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "base/input_error.h"
#include "batch/sweep_values.h"
#include "optimize/input_box.h"

namespace hene {

namespace {

// A small generator of its own, so that the draws are the same with every
// standard library: splitmix64.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  // Standard normal, by Box-Muller.
  double normal() {
    // Flipping the range leaves out 0, whose logarithm would be infinite.
    const double u = 1.0 - uniform();  // (0, 1]
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
  }

 private:
  std::uint64_t state_;
};

}  // namespace

double InputTolerance::halfWidth(float nominal) const {
  // A relative 3% is held as 0.03, so a nominal of -200 gives 6; without fabs the width would be
  // negative and the input left unvaried.
  return relative ? amount * std::fabs(double(nominal)) : amount;
}

bool ToleranceDraws::any() const {
  return std::any_of(tolerances.begin(), tolerances.end(),
                     [](const InputTolerance& t) { return t.amount > 0; });
}

InputTolerance parseTolerance(std::string_view text, std::string_view option) {
  const std::string what = "option " + std::string(option);
  InputTolerance tolerance;
  std::string_view number = text;
  if (!number.empty() && number.back() == '%') {
    tolerance.relative = true;
    number.remove_suffix(1);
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
  // The range check above applies to the number as typed, before this division.
  tolerance.amount = tolerance.relative ? value / 100 : value;
  return tolerance;
}

DesignInputs drawnInputs(const DesignInputs& nominal, const ToleranceDraws& draws,
                         std::uint64_t index) {
  Draws random(draws.seed * 0xD1B54A32D192ED03ull + index);
  DesignInputs inputs = nominal;
  for (int input = 0; input < kInputCount; ++input) {
    const double half = draws.tolerances[std::size_t(input)].halfWidth(nominal[input]);
    // The offset is drawn even for a zero tolerance, so switching one input's tolerance off does
    // not shift the draws of the inputs after it.
    double offset = 0;
    if (draws.normal) {
      // The half-width is three standard deviations; a draw beyond it is repeated rather than
      // clamped, so values do not pile up at the limits.
      do offset = random.normal() / 3;
      while (std::fabs(offset) > 1);
    } else {
      offset = 2 * random.uniform() - 1;
    }
    // A zero tolerance leaves the input exactly as it is.
    if (half > 0) inputs[input] = typedFloat(double(nominal[input]) + offset * half);
  }
  return inputs;
}

double quantile(const std::vector<float>& sorted, double q) {
  // Checked first because size() - 1 would wrap around on an empty vector.
  if (sorted.empty()) return 0;
  const double position = q * double(sorted.size() - 1);
  const std::size_t low = std::size_t(std::floor(position));
  // At q = 1 low is already the last index, and the minimum keeps high from passing it. Four
  // values at q = 0.5 give position 1.5, midway between the second and third.
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  const double fraction = position - double(low);
  return double(sorted[low]) + fraction * (double(sorted[high]) - double(sorted[low]));
}

}  // namespace hene
