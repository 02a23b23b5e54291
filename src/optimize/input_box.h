#pragma once
// The inputs of an optimisation: each held at a value or free within a box
// lo:hi. A search moves in the unit cube of the free inputs; every point is
// turned into the floats a user would get by typing the inputs at the prompts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_list.h"

namespace hene {

struct InputRange {
  float lo = 0, hi = 0;  // lo == hi: held at that value
  bool free() const { return lo < hi; }
};

class InputBox {
 public:
  InputBox() = default;
  explicit InputBox(const std::array<InputRange, kInputCount>& ranges);

  const InputRange& range(int input) const { return ranges_[std::size_t(input)]; }
  // The free inputs, in input order.
  const std::vector<int>& freeInputs() const { return free_; }
  // True for a free input searched on a logarithmic scale: a positive box
  // spanning a factor of ten or more (mirror radii, typically).
  bool logarithmic(int input) const { return logScale_[std::size_t(input)]; }

  // The design at a point of the unit cube (one coordinate per free input,
  // each clamped into 0..1), every input rounded as if typed.
  DesignInputs at(const std::vector<double>& unit) const;
  // The unit-cube point of a design within the box.
  std::vector<double> unitOf(const DesignInputs& inputs) const;

 private:
  std::array<InputRange, kInputCount> ranges_{};
  std::array<bool, kInputCount> logScale_{};
  std::vector<int> free_;
};

// "V" (held) or "LO:HI" (free). Throws InputError naming `option` for
// anything else, an end that is no number, or an empty box (LO > HI).
InputRange parseInputRange(std::string_view text, std::string_view option);

}  // namespace hene
