#include "design/design_inputs.h"

namespace hene {

namespace {

// The member each input is, in input order; an index out of range is G.
float DesignInputs::*memberOf(int input) {
  constexpr float DesignInputs::*kMembers[kInputCount] = {&DesignInputs::D,  &DesignInputs::R1,
                                                          &DesignInputs::R2, &DesignInputs::L,
                                                          &DesignInputs::Lr, &DesignInputs::G};
  return kMembers[input >= 0 && input < kInputCount ? input : kInputCount - 1];
}

}  // namespace

float DesignInputs::operator[](int input) const { return this->*memberOf(input); }

float& DesignInputs::operator[](int input) { return this->*memberOf(input); }

}  // namespace hene
