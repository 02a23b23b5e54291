#include "cli/input_cli.h"

#include "cli/command_line.h"

namespace hene {

std::string inputHelp(int input) { return std::string(kInputs[std::size_t(input)].option); }

void addInputOptions(CLI::App& command, const std::string& valueName,
                     std::array<std::optional<std::string>, kInputCount>& texts,
                     const std::function<std::string(int input)>& help) {
  for (int input = 0; input < kInputCount; ++input) {
    addTextOption(command, "--" + std::string(kInputNames[std::size_t(input)]), valueName,
                  help(input), texts[std::size_t(input)]);
  }
}

}  // namespace hene
