#pragma once
// The six inputs of one design from the texts given for them, read as the
// dialogue reads a typed answer (hene design --D 0.2 ..., hene.design(D=0.2, ...)).

#include <array>
#include <optional>
#include <string>

#include "design/design_inputs.h"

namespace hene {

using InputTexts = std::array<std::optional<std::string>, kInputCount>;

// Throws InputError, naming the option, for an input not given, or one
// that is a list, a range or no number a user could type at the prompt.
DesignInputs singleDesignInputs(const InputTexts& texts);

}  // namespace hene
