#include "cli/input_cli.h"

#include "cli/command_line.h"

namespace hene {

std::string inputHelp(int input) {
  constexpr const char* kHelp[kInputCount] = {
      "the bore diameter D, cm",
      "the radius R1 of the rear mirror, m",
      "the radius R2 of the output mirror, m",
      "the tube length L, cm",
      "the resonator length Lr, cm",
      "the parasitic loss G, %",
  };
  return kHelp[input];
}

void addInputOptions(CLI::App& command, const std::string& valueName,
                     std::array<std::optional<std::string>, kInputCount>& texts,
                     const std::function<std::string(int input)>& help) {
  for (int input = 0; input < kInputCount; ++input) {
    addTextOption(command, "--" + std::string(kInputNames[std::size_t(input)]), valueName,
                  help(input), texts[std::size_t(input)]);
  }
}

}  // namespace hene
