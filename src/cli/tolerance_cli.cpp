/*
 * Turns `hene tolerance` arguments into a deferred run. The options are declared to CLI11 over one
 * shared ToleranceOptions, and parsing the subcommand only stores a closure in `chosen`. The study
 * starts when that closure is later called with its streams.
 */
#include "cli/tolerance_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/tolerance_command.h"

namespace hene {

void addToleranceCommand(CLI::App& program, CommandRun& chosen) {
  // Shared because parsing fills the fields after this function has returned. The callback's copy
  // of the pointer keeps them alive until then, and the closure in `chosen` holds its own copy for
  // the run.
  auto options = std::make_shared<ToleranceOptions>();
  CLI::App* command = program.add_subcommand(
      "tolerance", "Shows how one design fares when its parts come out within tolerances.");
  setHelpLayout(*command, toleranceSynopsis(), toleranceHelpFooter());
  addInputOptions(*command, "V", options->inputs);
  // One option per input, so input 0 writes tolerances[0]; the order of kInputNames therefore
  // decides which tolerance goes with which input.
  for (int input = 0; input < kInputCount; ++input) {
    const std::string name(kInputNames[std::size_t(input)]);
    addTextOption(*command, "--tol-" + name, "T",
                  "tolerance of " + name + ": an amount in its unit (0.5) or a share (3%)",
                  options->tolerances[std::size_t(input)]);
  }
  addTextOption(*command, "--samples", "N", "designs drawn (default 1000)", options->samples);
  command->add_flag("--normal", options->normal,
                    "draw normally, the tolerance being 3 sigma, instead of uniformly");
  addTextOption(*command, "--min-clearance", "CM",
                "a sample with Lr - L below CM centimetres is not built (default 0)",
                options->minClearance);
  addTextOption(*command, "--seed", "N", "seed of the draws (default 1)", options->seed);
  addTextOption(*command, "--jobs", "N",
                "threads (default: one per core); the output is the same whatever N",
                options->jobs);
  addTextOption(*command, "--out", "FILE", "every sample as a row in FILE", options->outFile);
  addTextOption(*command, "--plot", "FILE", "a histogram of P by gnuplot, .svg or .png",
                options->plotFile);
  addTextOption(*command, "--sheet", "FILE",
                "the nominal design's sheet by gnuplot, .svg or .png, the samples'\n"
                "(g1, g2) a cloud on its stability diagram",
                options->sheetFile);
  addHeaderOption(*command, options->unitsHeader);
  // `chosen` is captured by reference and must outlive parsing, while `options` is captured by
  // value.
  command->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runToleranceCommand(*options, streams);
    };
  });
}

}  // namespace hene
