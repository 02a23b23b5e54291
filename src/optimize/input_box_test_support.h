#pragma once
// A box of inputs from its six texts, as the options give them, for the tests
// of the search.

#include <array>

#include "optimize/input_box.h"

namespace hene::optimize_test {

inline InputBox box(const std::array<const char*, kInputCount>& texts) {
  std::array<InputRange, kInputCount> ranges;
  for (int i = 0; i < kInputCount; ++i) ranges[std::size_t(i)] = parseInputRange(texts[i], "--x");
  return InputBox(ranges);
}

}  // namespace hene::optimize_test
