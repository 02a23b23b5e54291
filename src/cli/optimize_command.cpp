#include "cli/optimize_command.h"

#include <optional>

#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/batch_output.h"
#include "batch/batch_status.h"
#include "batch/output_paths.h"
#include "batch/plot_script.h"
#include "design/result_csv.h"
#include "files/replacing_file.h"

namespace hene {

namespace {

// The inputs as options a user can type again (to hene sweep, say).
std::string inputOptions(const DesignInputs& inputs) {
  std::string text;
  for (int input = 0; input < kInputCount; ++input) {
    if (input) text += ' ';
    text += "--" + std::string(kInputNames[std::size_t(input)]) + ' ' + shortest(inputs[input]);
  }
  return text;
}

std::string summaryLine(const OptimizeProblem& problem, const OptimizeResult& result) {
  const DesignResult& best = result.best.result;
  const std::string of = " at evaluation " + std::to_string(result.best.number) + " of " +
                         std::to_string(result.evaluations) + ": " + inputOptions(best.inputs);
  if (!result.found) {
    return "hene optimize: no design in the box is feasible; the nearest (" +
           std::string(result.best.score.reason) + ") was found" + of + "\n";
  }
  const DesignState& s = best.state;
  std::string line = "hene optimize: best ";
  line += problem.objective == Objective::Power ? "P " + shortest(s.P) + " mW"
                                                : "efficiency " + shortest(s.efficiency);
  line += std::string(" (") + (isSingleMode(best) ? "single-mode" : "multimode") + ", N " +
          shortest(s.N) + ")" + of + "\n";
  return line;
}

}  // namespace

std::string optimizeSynopsis() {
  return "usage: hene optimize --D V|LO:HI --R1 V|LO:HI --R2 V|LO:HI --L V|LO:HI --Lr V|LO:HI\n"
         "                     --G V|LO:HI [--maximize P|efficiency] [--regime single|multi|any]\n"
         "                     [--max-modes N] [--max-voltage V] [--max-pump W] [--max-evals N]\n"
         "                     [--seed N] [--jobs N] [--out FILE] [--trace FILE] [--plot FILE]\n";
}

std::string optimizeHelpFooter() {
  return "Each of --D ... --G is a value (held) or a box LO:HI (free), in the units of its\n"
         "prompt. Every evaluation is the dialogue's computation for the inputs rounded to\n"
         "single precision as if typed; a design the program rejects, that does not lase,\n"
         "that faults or that breaks a constraint is infeasible, never a design of 0 power.\n"
         "\n"
         "Method (NLopt): four runs of controlled random search with local mutation (CRS2-LM)\n"
         "over the box, each seeded from --seed, take 60 % of the evaluations; then a Subplex\n"
         "run (Nelder-Mead on subspaces) from the best design of each refines it. Both only\n"
         "compare designs, so the jumps of the power where the regime or the mode count\n"
         "changes do not mislead them. Positive boxes spanning a factor of ten or more are\n"
         "searched on a log scale. The runs go on --jobs threads; their evaluations are\n"
         "numbered in a fixed order, so the same --seed gives the same output whatever --jobs.\n"
         "\n"
         "Output: the sweep's CSV columns for the best design plus evaluations (used) and seed;\n"
         "its inputs are written in the fewest digits that read back the same, so typed into\n"
         "the dialogue they give exactly this row. A summary line with the inputs as options\n"
         "goes to standard error, and a progress line too when it is a terminal. --trace has a\n"
         "row per evaluation (plus evaluation and seed), --plot the best value found against\n"
         "the evaluation number.\n"
         "\n"
         "Example:\n"
         "  hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 0.5:1000 --L 30 --Lr 35:100 --G 1 \\\n"
         "                --regime single --max-voltage 2000\n"
         "\n"
         "Exit status: 0 a design found, 1 an output could not be written, 2 bad input (nothing\n"
         "is run), 3 the plot could not be made (the rest is written), 4 no design in the box\n"
         "is feasible (the nearest is written), 5 this text could not be written to standard\n"
         "output, 6 an internal failure.\n";
}

int runOptimizeCommand(const OptimizeOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene optimize", optimizeSynopsis(), streams);
  OptimizePlan plan;
  // Every output goes through a temporary file beside its target, made now
  // so that a directory that cannot take it is told before any work.
  std::optional<ReplacingFile> outFile, traceFile, plotFile;
  if (!output.prepared([&] {
        plan = makeOptimizePlan(options);
        checkOutputPaths({{"--out", &options.outFile},
                          {"--trace", &options.traceFile},
                          {"--plot", &options.plotFile}});
        openOutput(outFile, options.outFile);
        openOutput(traceFile, options.traceFile);
        openOutput(plotFile, options.plotFile);
      })) {
    return batch_status::badInput;
  }
  const OptimizeProblem& problem = plan.problem;
  const std::string seedCell = "," + std::to_string(problem.seed);

  output.startProgress(problem.maxEvaluations);

  RowOutput trace(traceFile, streams.out);
  trace.text = csvHeaderWith(",evaluation,seed");
  std::string plotData;
  bool anyFeasible = false;
  double best = 0;
  OptimizeCallbacks callbacks;
  callbacks.evaluated = [&](const Evaluation& evaluation) {
    if (traceFile) {
      appendCsvRowWith(trace.text, evaluation.result,
                       "," + std::to_string(evaluation.number) + seedCell);
      trace.flushIfFull();
    }
    if (evaluation.score.feasible && (!anyFeasible || evaluation.score.value > best)) {
      anyFeasible = true;
      best = evaluation.score.value;
    }
    if (anyFeasible && plotFile) {
      plotData += std::to_string(evaluation.number) + ' ' + shortest(best) + '\n';
    }
  };
  callbacks.progress = [&](std::uint64_t done) { output.progress(done); };
  const OptimizeResult result = optimizeDesign(problem, callbacks);
  output.finishProgress();

  RowOutput table(outFile, streams.out);
  table.text = csvHeaderWith(",evaluations,seed");
  appendCsvRowWith(table.text, result.best.result,
                   "," + std::to_string(result.evaluations) + seedCell);
  if (traceFile && !trace.finish()) output.cannotWrite(*options.traceFile, trace.reason());
  if (!table.finish()) {
    output.cannotWrite(outFile ? *options.outFile : "the result to standard output",
                       table.reason());
  }
  streams.err << summaryLine(problem, result);
  if (!output.written()) return batch_status::outputFailed;
  if (!result.found) return batch_status::noFeasible;  // and no plot to draw

  if (plotFile) {
    const std::string label = problem.objective == Objective::Power
                                  ? "P, output power, mW"
                                  : "efficiency, output over pump power";
    if (!output.plotted(
            [&](const std::string& dataName, const std::string& pictureName) {
              return searchPlotScript(dataName, pictureName, *plan.plotFormat, label);
            },
            plotData, *plotFile, "the result is written")) {
      return batch_status::plotFailed;
    }
  }
  return batch_status::done;
}

}  // namespace hene
