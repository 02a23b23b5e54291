#include "batch/input_texts.h"

#include "base/input_error.h"
#include "batch/sweep_values.h"

namespace hene {

DesignInputs singleDesignInputs(const InputTexts& texts) {
  DesignInputs inputs;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string option = "--" + std::string(kInputNames[std::size_t(input)]);
    const std::optional<std::string>& text = texts[std::size_t(input)];
    if (!text) throw InputError("no " + option + ": a design needs every input");
    if (text->find_first_of(",:") != std::string::npos) {
      throw InputError("option " + option + ": '" + *text +
                       "' is a list or a range; a design takes one value (hene sweep "
                       "runs many)");
    }
    inputs[input] = typedValue(*text, "option " + option);
  }
  return inputs;
}

}  // namespace hene
