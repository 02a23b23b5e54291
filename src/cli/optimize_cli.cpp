#include "cli/optimize_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/optimize_command.h"

namespace hene {

void addOptimizeCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<OptimizeOptions>();
  CLI::App* command = program.add_subcommand(
      "optimize", "Finds the design of most power within a box of inputs, under constraints.");
  setHelpLayout(*command, optimizeSynopsis(), optimizeHelpFooter());
  addInputOptions(*command, "V|LO:HI", options->inputs,
                  [](int input) { return inputHelp(input) + ": a value (held) or a box (free)"; });
  addTextOption(*command, "--maximize", "P|efficiency",
                "what to maximise: the output power P (default) or the efficiency",
                options->maximize);
  addTextOption(*command, "--regime", "single|multi|any",
                "single-mode designs only, multimode only, or either (default)", options->regime);
  addTextOption(*command, "--max-modes", "N", "at most N longitudinal modes", options->maxModes);
  addTextOption(*command, "--max-voltage", "V", "a tube voltage Utr of at most V volts",
                options->maxVoltage);
  addTextOption(*command, "--max-pump", "W", "a pump power Pn of at most W watts",
                options->maxPump);
  addTextOption(*command, "--max-evals", "N", "designs evaluated (default 2000)",
                options->maxEvals);
  addTextOption(*command, "--seed", "N",
                "seed of the random searches (default 1); the same seed, the same output",
                options->seed);
  addTextOption(*command, "--jobs", "N",
                "threads (default: one per core); the output is the same whatever N",
                options->jobs);
  addTextOption(*command, "--out", "FILE", "the result goes to FILE instead of standard output",
                options->outFile);
  addTextOption(*command, "--trace", "FILE", "every evaluation as a row in FILE",
                options->traceFile);
  addTextOption(*command, "--plot", "FILE",
                "a picture by gnuplot, .svg or .png: the best value against the evaluation",
                options->plotFile);
  addHeaderOption(*command, options->unitsHeader);
  command->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runOptimizeCommand(*options, streams);
    };
  });
}

}  // namespace hene
