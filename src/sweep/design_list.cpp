/*
 * Gives designs access to their inputs by number and lists the designs of a sweep. A grid stores
 * only its axes and works out any design from its index, while a table holds its rows outright.
 * Both report which inputs vary, in input order.
 */
#include "sweep/design_list.h"

#include <limits>

namespace hene {

namespace {

// The member each input is, in input order; an index out of range is G.
float DesignInputs::*memberOf(int input) {
  // The order here defines the input numbers that the axes and both sweptInputs use.
  constexpr float DesignInputs::*kMembers[kInputCount] = {&DesignInputs::D,  &DesignInputs::R1,
                                                          &DesignInputs::R2, &DesignInputs::L,
                                                          &DesignInputs::Lr, &DesignInputs::G};
  // With six inputs, -1 and 6 both land on index 5.
  return kMembers[input >= 0 && input < kInputCount ? input : kInputCount - 1];
}

}  // namespace

float DesignInputs::operator[](int input) const { return this->*memberOf(input); }

float& DesignInputs::operator[](int input) { return this->*memberOf(input); }

std::uint64_t DesignGrid::size() const {
  std::uint64_t total = 1;
  for (const SweepValues& axis : axes_) {
    const std::uint64_t n = axis.size();
    // Tested by division before multiplying, since the product itself would wrap. A grid too large
    // to count reports the maximum; the zero test keeps an empty axis from dividing.
    if (n != 0 && total > std::numeric_limits<std::uint64_t>::max() / n) {
      return std::numeric_limits<std::uint64_t>::max();
    }
    total *= n;
  }
  return total;
}

// Reads the index as a mixed-radix number whose last digit is G, so G varies fastest and D
// slowest. With 2 values of D, 3 of Lr, 2 of G and one of each other input, index 7 gives G value
// 1 (7 % 2), Lr value 0 (3 % 3) and D value 1. No axis may be empty, as its size is a divisor.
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
    // Each row is compared with the first, exactly. An empty table never enters this loop, so
    // front() is not reached and nothing counts as swept.
    for (const DesignInputs& row : rows_) {
      if (row[input] != rows_.front()[input]) {
        swept.push_back(input);
        break;
      }
    }
  }
  return swept;
}

}  // namespace hene
