#pragma once
// The six inputs --D ... --G on the command line of a batch command.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "batch/design_list.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// What the input is, with its unit ("the bore diameter D, cm").
std::string inputHelp(int input);

// Adds --D ... --G to `command`, each taking one text into texts[input],
// refused when given twice or empty. `valueName` stands for the text in the
// help; `help` gives an input's help line when the command says more of it.
void addInputOptions(CLI::App& command, const std::string& valueName,
                     std::array<std::optional<std::string>, kInputCount>& texts,
                     const std::function<std::string(int input)>& help = inputHelp);

}  // namespace hene
