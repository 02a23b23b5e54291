/*
 * Registers the optimize subcommand, whose words are parsed into one shared OptimizeOptions that
 * the closure left in chosen hands to runOptimizeCommand.
 */
#include "cli/optimize_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/optimize_command.h"
#include "cli/study_options_cli.h"

namespace hene {

void addOptimizeCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<OptimizeOptions>();
  CLI::App* command = program.add_subcommand(
      "optimize", "Finds the design of most power within a box of inputs, under constraints.");
  setHelpLayout(*command, optimizeSynopsis(), optimizeHelpFooter());
  addInputOptions(*command, "V|LO:HI", options->inputs,
                  [](int input) { return inputHelp(input) + ": a value (held) or a box (free)"; });
  // The options beyond the inputs come from optimizeOptionTable and go into the same object, which
  // the callback's copy of the pointer keeps alive.
  addStudyOptions(*command, optimizeOptionTable(), *options);
  command->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runOptimizeCommand(*options, streams);
    };
  });
}

}  // namespace hene
