#pragma once
// `hene tolerance` on the command line.

#include "cli/command.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// Adds the tolerance subcommand with its options and help; when it is
// chosen, `chosen` runs it.
void addToleranceCommand(CLI::App& program, CommandRun& chosen);

}  // namespace hene
