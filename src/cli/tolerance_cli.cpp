#include "cli/tolerance_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/study_options_cli.h"
#include "cli/tolerance_command.h"

namespace hene {

void addToleranceCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<ToleranceOptions>();
  CLI::App* command = program.add_subcommand(
      "tolerance", "Shows how one design fares when its parts come out within tolerances.");
  setHelpLayout(*command, toleranceSynopsis(), toleranceHelpFooter());
  addInputOptions(*command, "V", options->inputs);
  addStudyOptions(*command, toleranceOptionTable(), *options);
  command->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runToleranceCommand(*options, streams);
    };
  });
}

}  // namespace hene
