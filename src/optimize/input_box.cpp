/*
 * Maps between points of the unit cube and design inputs, and reads the ranges that make up such a
 * box. The constructor lists the free inputs in input order, and that list fixes which coordinate
 * belongs to which input in both at and unitOf.
 */
#include "optimize/input_box.h"

#include <algorithm>
#include <cmath>

#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/sweep_values.h"

namespace hene {

InputBox::InputBox(const std::array<InputRange, kInputCount>& ranges) : ranges_(ranges) {
  for (int input = 0; input < kInputCount; ++input) {
    const InputRange& r = ranges_[std::size_t(input)];
    if (!r.free()) continue;
    free_.push_back(input);
    // A log scale needs a positive low end and a span of at least ten: 0.5:10 is a factor of 20
    // and gets one, 0.5:3 stays linear.
    logScale_[std::size_t(input)] = r.lo > 0 && double(r.hi) / r.lo >= 10;
  }
}

DesignInputs InputBox::at(const std::vector<double>& unit) const {
  DesignInputs inputs;
  // Every input starts at its low end; the loop below then overwrites the free ones.
  for (int input = 0; input < kInputCount; ++input) inputs[input] = range(input).lo;
  for (std::size_t k = 0; k < free_.size(); ++k) {
    const int input = free_[k];
    const InputRange& r = range(input);
    // A coordinate missing from a short point counts as 0, and one outside 0..1 is pulled to the
    // nearer end.
    const double u = std::clamp(k < unit.size() ? unit[k] : 0.0, 0.0, 1.0);
    const double value = logarithmic(input)
                             ? std::exp(std::log(double(r.lo)) +
                                        u * (std::log(double(r.hi)) - std::log(double(r.lo))))
                             : double(r.lo) + u * (double(r.hi) - double(r.lo));
    // Clamped after typedFloat, so that its result cannot leave the box. Halfway along 1:100 the
    // log scale gives about 10, where a linear one would give 50.5.
    inputs[input] = std::clamp(typedFloat(value), r.lo, r.hi);
  }
  return inputs;
}

std::vector<double> InputBox::unitOf(const DesignInputs& inputs) const {
  std::vector<double> unit;
  for (const int input : free_) {
    const InputRange& r = range(input);
    // Inputs outside the box are pulled to its ends first, which also keeps the logarithm's
    // argument positive.
    const double v = std::clamp(inputs[input], r.lo, r.hi);
    unit.push_back(logarithmic(input) ? (std::log(v) - std::log(double(r.lo))) /
                                            (std::log(double(r.hi)) - std::log(double(r.lo)))
                                      : (v - r.lo) / (double(r.hi) - r.lo));
  }
  return unit;
}

// A lone number gives a range with both ends equal.
InputRange parseInputRange(std::string_view text, std::string_view option) {
  const std::string what = "option " + std::string(option);
  if (text.empty()) throw InputError(what + " needs a value or a box LO:HI");
  const std::size_t colon = text.find(':');
  if (colon == text.npos) {
    const float value = typedValue(text, what);
    return {value, value};
  }
  const std::string_view loText = text.substr(0, colon), hiText = text.substr(colon + 1);
  // Only the first colon splits the text, so "1:2:3" leaves "2:3" as the high end and is refused
  // here.
  if (loText.empty() || hiText.empty() || hiText.find(':') != hiText.npos) {
    throw InputError(what + ": " + quotedInput(text) +
                     " is no box; write it LO:HI, two numbers (e.g. 0.1:0.5)");
  }
  const InputRange range{typedValue(loText, what), typedValue(hiText, what)};
  if (range.lo > range.hi) {
    throw InputError(what + ": the box " + std::string(text) +
                     " is empty (its low end is above its high end)");
  }
  return range;
}

}  // namespace hene
