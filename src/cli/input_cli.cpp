/*
 * Adds the input options of a batch command in a loop over the input tables, where one index picks
 * the option's name, its help and its slot in texts.
 */
#include "cli/input_cli.h"

#include "base/input_error.h"
#include "batch/input_units.h"
#include "cli/command_line.h"

namespace hene {

std::string inputHelp(int input) { return std::string(kInputs[std::size_t(input)].option); }

void addInputOptions(CLI::App& command, const std::string& valueName,
                     std::array<std::optional<std::string>, kInputCount>& texts,
                     const std::function<std::string(int input)>& help) {
  for (int input = 0; input < kInputCount; ++input) {
    std::optional<std::string>& text = texts[std::size_t(input)];
    // The setter keeps a reference into the caller's array, which must therefore outlive the
    // parse. It stores what valuesInOwnUnit returns, not the text as typed; if that throws, the
    // slot is not assigned and the message becomes the refusal.
    addTextOption(command, "--" + std::string(kInputNames[std::size_t(input)]), valueName,
                  help(input), [&text, input](const std::string& given) {
                    try {
                      text = valuesInOwnUnit(given, input);
                    } catch (const InputError& error) {
                      return std::string(error.what());
                    }
                    return std::string();
                  });
  }
}

}  // namespace hene
