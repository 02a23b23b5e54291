#pragma once
// The answer of a prompt: the first number on the typed line, 0 when none.

#include <source_location>
#include <string_view>

namespace hene {

// Rounds the number straight to single precision; a magnitude beyond the float
// range is fault 6 (raised with the given place).
float parseNumber(std::string_view line,
                  std::source_location where = std::source_location::current());

}  // namespace hene
