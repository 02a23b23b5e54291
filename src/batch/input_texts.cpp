/*
 * Turns the option texts of a single design into its numbers, input by input in the order of
 * kInputNames, throwing InputError at the first that is missing, holds several values or does not
 * parse.
 */
#include "batch/input_texts.h"

#include "base/input_error.h"
#include "batch/sweep_values.h"

namespace hene {

const InputRefusal kDesignRefusal = {
    "a design needs every input", ",:", [](std::string_view, const std::string& text) {
      return quotedInput(text) +
             " is a list or a range; a design takes one value (hene sweep runs many)";
    }};

DesignInputs singleDesignInputs(const InputTexts& texts, const InputRefusal& refusal,
                                const std::function<void(int input)>& afterEach) {
  DesignInputs inputs;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string_view name = kInputNames[std::size_t(input)];
    const std::string option = "--" + std::string(name);
    const std::optional<std::string>& text = texts[std::size_t(input)];
    if (!text) throw InputError("no " + option + ": " + std::string(refusal.missing));
    // Tested before parsing, so that "1,2" is told as a list and not as a bad number.
    if (text->find_first_of(refusal.marks) != std::string::npos)
      throw InputError("option " + option + ": " + refusal.severalValues(name, *text));
    inputs[input] = typedValue(*text, "option " + option);
    // Runs once the input is stored; inputs before a failing one have already been reported.
    if (afterEach) afterEach(input);
  }
  return inputs;
}

}  // namespace hene
