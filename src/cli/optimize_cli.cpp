#include "cli/optimize_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/model_option.h"
#include "cli/optimize_command.h"

namespace hene {

void addOptimizeCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<OptimizeOptions>();
  CLI::App* command = program.add_subcommand(
      "optimize", "Finds the design of most power within a box of inputs, under constraints.");
  setHelpLayout(*command, optimizeSynopsis(), optimizeHelpFooter());
  addInputOptions(*command, "V|LO:HI", options->inputs,
                  [](int input) { return inputHelp(input) + ": a value (held) or a box (free)"; });
  addTextOption(*command, "--maximize", "P|efficiency|Pmin|P05|yield",
                "what to maximise: the output power P (default), the efficiency, the least power "
                "while the modes drift, the 5th percentile of P over the tolerance samples, or "
                "the yield",
                options->maximize);
  addTextOption(*command, "--minimize", "L|Lr|Pn|Utr",
                "what to minimise instead: tube or resonator length, pump power or tube voltage",
                options->minimize);
  addTextOption(*command, "--regime", "single|multi|any",
                "single-mode designs only, multimode only, or either (default)", options->regime);
  addTextOption(*command, "--max-modes", "N", "at most N longitudinal modes", options->maxModes);
  addTextOption(*command, "--max-voltage", "V", "a tube voltage Utr of at most V volts",
                options->maxVoltage);
  addTextOption(*command, "--max-pump", "W", "a pump power Pn of at most W watts",
                options->maxPump);
  addTextOption(*command, "--min-power", "MW",
                "a power P of at least MW milliwatts (and of each sample, for the yield)",
                options->minPower);
  addTextOption(*command, "--min-clearance", "CM",
                "Lr - L of at least CM centimetres (default 0: the tube fits)",
                options->minClearance);
  addTextOption(*command, "--min-margin", "M",
                "g1*g2 at least M from the edges 0 and 1 of stability (default 0)",
                options->minMargin);
  addTextOption(*command, "--min-yield", "Y",
                "a yield (share of the tolerance samples working) of at least Y",
                options->minYield);
  for (int input = 0; input < kInputCount; ++input) {
    const std::string name(kInputNames[std::size_t(input)]);
    addTextOption(*command, "--tol-" + name, "T",
                  "tolerance of " + name + " for the samples: an amount (0.5) or a share (3%)",
                  options->tolerances[std::size_t(input)]);
  }
  addTextOption(*command, "--samples", "N", "tolerance samples of each candidate (default 200)",
                options->samples);
  command->add_flag("--normal", options->normal,
                    "draw the samples normally, the tolerance being 3 sigma");
  addTextOption(*command, "--front", "Pn|Utr|efficiency|yield",
                "the front of the most P against this quantity, instead of one search",
                options->front);
  addTextOption(*command, "--front-points", "N", "points of the front (default 12)",
                options->frontPoints);
  addStudyModelOption(*command, options->model);
  addTextOption(*command, "--max-evals", "N",
                "designs evaluated at most (default 4000 for each free input)", options->maxEvals);
  addTextOption(*command, "--max-seconds", "S",
                "stop after S seconds of wall time (default: no limit); the output may then "
                "differ from run to run",
                options->maxSeconds);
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
