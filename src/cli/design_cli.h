#pragma once
// `hene design` on the command line.

#include "cli/command.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// Adds the design subcommand with its options and help; when it is chosen,
// `chosen` runs it.
void addDesignCommand(CLI::App& program, CommandRun& chosen);

}  // namespace hene
