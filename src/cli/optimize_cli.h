#pragma once
// `hene optimize` on the command line.

#include "cli/command.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// Adds the optimize subcommand with its options and help; when it is chosen,
// `chosen` runs it.
void addOptimizeCommand(CLI::App& program, CommandRun& chosen);

}  // namespace hene
