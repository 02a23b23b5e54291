/*
 * Numbers the designs of a sweep and computes or looks up each by its index. DesignGrid derives a
 * design from the index without storing the combinations, DesignTable holds its rows, and
 * DesignSlice maps its indices onto another list, which must outlive it.
 */
#include "batch/design_list.h"

#include <algorithm>
#include <limits>

namespace hene {

std::uint64_t DesignGrid::size() const {
  std::uint64_t total = 1;
  for (const SweepValues& axis : axes_) {
    const std::uint64_t n = axis.size();
    // Dividing first finds the overflow before the product can wrap.
    if (n != 0 && total > std::numeric_limits<std::uint64_t>::max() / n) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    total *= n;
  }
  return total;
}

// Reads the index as a mixed-radix number, last input first. With 3 and 4 values on the last two
// axes, index 7 takes value 7 % 4 = 3 of the last and 7 / 4 = 1 of the one before. No axis may be
// empty.
DesignInputs DesignGrid::at(std::uint64_t index) const {
  DesignInputs design;
  for (int input = kInputCount - 1; input >= 0; --input) {
    const SweepValues& axis = axes_[std::size_t(input)];
    design[input] = axis.at(index % axis.size());
    index /= axis.size();
  }
  return design;
}

std::vector<int> DesignGrid::sweptInputs() const {
  std::vector<int> swept;
  for (int input = 0; input < kInputCount; ++input) {
    if (axes_[std::size_t(input)].size() > 1) swept.push_back(input);
  }
  return swept;
}

std::vector<int> DesignTable::sweptInputs() const {
  std::vector<int> swept;
  for (int input = 0; input < kInputCount; ++input) {
    for (const DesignInputs& row : rows_) {
      if (row[input] != rows_.front()[input]) {
        swept.push_back(input);
        break;
      }
    }
  }
  return swept;
}

DesignSlice DesignSlice::range(const DesignList& whole, std::uint64_t begin, std::uint64_t end) {
  end = std::min(end, whole.size());
  // Cutting begin to the already cut end keeps the unsigned difference from wrapping; a reversed
  // range is empty.
  begin = std::min(begin, end);
  return DesignSlice(whole, begin, 1, end - begin);
}

DesignSlice DesignSlice::share(const DesignList& whole, std::uint64_t number, std::uint64_t count) {
  const std::uint64_t total = whole.size(), first = number - 1;
  // Share 2 of 3 over 10 designs starts at 1 and has (10 - 1 - 1) / 3 + 1 = 3 designs: 1, 4 and 7.
  const std::uint64_t size = first < total ? (total - first - 1) / count + 1 : 0;
  return DesignSlice(whole, first, count, size);
}

}  // namespace hene
