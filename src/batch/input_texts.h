#pragma once
// The six inputs of one design from the texts given for them, read as the
// dialogue reads a typed answer (hene design --D 0.2 ..., hene.design(D=0.2, ...)).

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_inputs.h"

namespace hene {

using InputTexts = std::array<std::optional<std::string>, kInputCount>;

// How a command words its refusal of an input text.
struct InputRefusal {
  std::string_view missing;  // after "no --D: "
  std::string_view marks;    // a text with one of these is more than one value
  // After "option --D: ", for such a text.
  std::string (*severalValues)(std::string_view name, const std::string& text);
};

// hene design's words, and the Python module's.
extern const InputRefusal kDesignRefusal;

// Throws InputError, naming the option, for an input not given, or one
// that is several values or no number a user could type at the prompt.
// `afterEach` is called with each input once it is read, before the next is
// looked at, for a command that reads more of an input (its tolerance, say).
DesignInputs singleDesignInputs(const InputTexts& texts,
                                const InputRefusal& refusal = kDesignRefusal,
                                const std::function<void(int input)>& afterEach = {});

}  // namespace hene
