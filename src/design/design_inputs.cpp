#include "design/design_inputs.h"

#include "sweep/sweep_error.h"
#include "sweep/sweep_values.h"

namespace hene {

DesignInputs singleDesignInputs(const InputTexts& texts) {
  DesignInputs inputs;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string option = "--" + std::string(kInputNames[std::size_t(input)]);
    const std::optional<std::string>& text = texts[std::size_t(input)];
    if (!text) throw SweepInputError("no " + option + ": a design needs every input");
    if (text->find_first_of(",:") != std::string::npos) {
      throw SweepInputError("option " + option + ": '" + *text +
                            "' is a list or a range; a design takes one value (hene sweep "
                            "runs many)");
    }
    inputs[input] = typedValue(*text, "option " + option);
  }
  return inputs;
}

}  // namespace hene
