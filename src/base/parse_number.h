#pragma once
// The answer of a prompt: the first number on the typed line, 0 when none.

#include <string_view>

#include "base/fault.h"

namespace hene {

// Rounds the number straight to single precision; a magnitude beyond the float
// range is fault 6 (raised with the given place).
float parseNumber(std::string_view line, Place where);

}  // namespace hene
