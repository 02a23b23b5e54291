#pragma once
// `hene sweep` on the command line.

#include "cli/command.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// Adds the sweep subcommand with its options and help; when it is chosen,
// `chosen` runs it.
void addSweepCommand(CLI::App& program, CommandRun& chosen);

}  // namespace hene
