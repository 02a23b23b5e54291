#include "design/design_inputs.h"

namespace hene {

namespace {

// An index out of range is G.
const InputRow& rowOf(int input) {
  return kInputs[std::size_t(input >= 0 && input < kInputCount ? input : kInputCount - 1)];
}

}  // namespace

float DesignInputs::operator[](int input) const { return this->*rowOf(input).member; }

float& DesignInputs::operator[](int input) { return this->*rowOf(input).member; }

}  // namespace hene
