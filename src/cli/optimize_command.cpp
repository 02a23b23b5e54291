/*
 * Carries out one optimize run, from the options to the exit status. Whatever can be refused is
 * checked while the output is prepared, before a search starts. Then either a front of many
 * searches or a single search fills the same four things: the table, the plot data, the summary
 * and whether a design was found. From there both ways share the code that writes the trace and
 * table, prints the summary, chooses the status and draws the plot. The long help text also lives
 * here.
 */
#include "cli/optimize_command.h"

#include <optional>

#include "base/exit_statuses.h"
#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/batch_output.h"
#include "batch/output_paths.h"
#include "design/result_csv.h"
#include "files/replacing_file.h"
#include "optimize/optimize_report.h"
#include "plot/plot_script.h"

namespace hene {

namespace {

// The front as a table (each point's design) and the data of its plot.
struct FrontTable {
  std::string table, plotData;
};

// Needs plan.front to be set, as it is read without a check. The cells of a row are joined in the
// order of the header's names, so a column added to one must be added at the same place in the
// other.
FrontTable frontTable(const OptimizePlan& plan, const std::vector<FrontPoint>& points) {
  const TradeOff& front = *plan.front;
  FrontTable out;
  out.table = csvHeaderWith(",evaluations,seed" + judgedHeader() + agreementHeader() +
                            ",point,bound" + studyModelsHeader(plan.problem.model));
  for (std::size_t k = 0; k < points.size(); ++k) {
    const OptimizeResult& result = points[k].result;
    // Every point gets a row, also one whose search found nothing feasible. Points are numbered
    // from 1, so k = 0 is written as point 1.
    appendCsvRowWith(out.table, result.best.result,
                     "," + std::to_string(result.evaluations) + "," +
                         std::to_string(plan.problem.seed) + judgedCells(result.best) +
                         agreementCell(result) + "," + std::to_string(k + 1) + "," +
                         shortest(points[k].bound) + studyModelsCells(result.best.result));
    // Only points with a feasible design reach the plot, one line each with the axis value and
    // then P. Empty plot data therefore means that no point succeeded, and runOptimizeCommand
    // relies on that.
    if (result.found) {
      out.plotData += shortest(tradeOffValue(front.axis, result.best)) + ' ' +
                      shortest(result.best.power.P) + '\n';
    }
  }
  return out;
}

}  // namespace

// The lines are broken by hand, and figures such as 200 samples, 12 front points or 12000
// evaluations are typed into the text. They do not follow a default changed elsewhere. The
// command-line test looks for some of its words, among them "Subplex", the first example and "Exit
// status: 0".
std::string optimizeHelpFooter() {
  return "Each of --D ... --G is a value (held) or a box LO:HI (free), in the units of its\n"
         "prompt. Every evaluation is the computation for the inputs rounded to single\n"
         "precision as if typed. A design is feasible when it lases (a power above 0), its\n"
         "tube fits its resonator (Lr - L at least --min-clearance, 0 by default), g1*g2 keeps\n"
         "--min-margin from the edges 0 and 1 of stability, and it meets every limit asked;\n"
         "an infeasible design never counts as a design of 0 power.\n"
         "\n"
         "Goals: --maximize P (default), efficiency, Pmin (the least power while the modes\n"
         "drift), P05 (the 5th percentile of P over the tolerance samples, a sample that does\n"
         "not lase, leaves the regime or whose tube does not fit counting as 0) or yield (the\n"
         "share of the samples that lase in the regime asked with P at least --min-power);\n"
         "or --minimize L, Lr, Pn or Utr, with --min-power for the power still asked. The\n"
         "samples (--tol-* as in hene tolerance, --samples N of each candidate, 200 by\n"
         "default, --normal) are the same draws for every candidate, offsets or shares of its\n"
         "own inputs, so candidates compare fairly; --min-yield Y makes the yield a limit.\n"
         "\n"
         "Method, in rounds: a global phase, a Latin hypercube of the box (each round's twice\n"
         "the last's, in batches over every thread), then up to 16 bounded local searches\n"
         "from its best, side by side, every other by NLopt's Subplex and the others by\n"
         "pagmo's CMA-ES, infeasible designs ranked above every feasible one by how far they\n"
         "break the limits. When three local searches and a quarter of them, of more than one\n"
         "round, end within 0.1 % of the best after a round that found nothing better, Latin\n"
         "hypercubes in ever smaller boxes about the best (30 % of the budget, also run when\n"
         "the budget ends the rounds) look for better designs: the search has converged if\n"
         "they find none; else it goes on until --max-evals (12000 for each free input by\n"
         "default) or --max-seconds (off by default; with it the output may differ from run to\n"
         "run) leaves no room for a round. Then a polish from the best four (one going more\n"
         "than 0.1 % beyond what the searches agreed on means they did not converge) and a\n"
         "probe of its neighbours that tells the limits that bind it. Positive boxes spanning\n"
         "a factor of ten or more are searched on a log scale. With Lr and a mirror radius\n"
         "free, a third of each phase's points and every local search take that radius through\n"
         "g = 1 - Lr/R, finer near the stability edge, when it is not on a log scale; another\n"
         "third and half the local searches do so whatever its scale. The evaluations are\n"
         "numbered in a fixed order: the same --seed gives the same output whatever --jobs.\n"
         "\n"
         "Output: the sweep's CSV columns D to fault for the best design, then evaluations\n"
         "(used), seed, feasible, failing (the limit broken most), clearance, margin, P05 and\n"
         "yield (with samples), agreement (local searches within 0.1 % of the best, \"7/8\")\n"
         "and stop (converged; budget: --max-evals ran out first and the best design may lie\n"
         "elsewhere; time: --max-seconds did). Its inputs are written in the fewest digits\n"
         "that read back the same. The summary goes to standard error: the best design as\n"
         "options, its figures, margin and clearance, what ended the search (\"converged: 4 of\n"
         "16 local searches agree within 0.1 %\" or \"stopped by the budget: agreement 1 of 16;\n"
         "the best design may lie elsewhere; raise --max-evals\"), the inputs at an edge of\n"
         "their box and the binding limits. With nothing\n"
         "feasible the design that breaks the limits least (each excess over its own scale: a\n"
         "length over the box's width, a power or voltage over its limit) is written, with\n"
         "feasible false and the limit hardest to meet. --trace has a row per evaluation\n"
         "(evaluation, seed, feasible, failing, ...), --plot the best value against the\n"
         "evaluation number.\n"
         "\n"
         "--front Pn|Utr|efficiency|yield: instead of one search, the front of the most P\n"
         "against that quantity: the two ends (the most P; the least Pn or Utr, or the most\n"
         "efficiency or yield), then --front-points searches (12 by default), each for the most\n"
         "P with the quantity bounded, the bound stepped evenly between the ends. Output: a\n"
         "row per point (its design, the columns above, point and bound); --plot draws P\n"
         "against the quantity.\n"
         "\n"
         "Example:\n"
         "  hene optimize --D 0.1:0.5 --R1 0.5:10 --R2 0.5:1000 --L 30 --Lr 35:100 --G 1 \\\n"
         "                --regime single --max-voltage 2000\n"
         "\n"
         "Exit status: 0 a design found, 1 an output could not be written, 2 bad input (nothing\n"
         "is run), 3 the plot could not be made (the rest is written), 4 no design in the box\n"
         "is feasible (the nearest is written), 5 this text could not be written to standard\n"
         "output, 6 an internal failure.\n"
         "\n"
         "Examples:\n"
         "  hene optimize --D 0.2 --R1 0.5:5 --R2 5 --L 100 --Lr 20:300 --G 1 --max-evals 200\n"
         "  hene optimize --D 0.2 --R1 0.5:5 --R2 0.5:5 --L 40 --Lr 45 --G 1 \\\n"
         "                --maximize efficiency --max-evals 100 --plot search.svg\n";
}

// Works in a fixed order: prepare, search, write, summarise, plot. A return before the end gives
// the status of the first of these that did not succeed.
int runOptimizeCommand(const OptimizeOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene optimize", optimizeSynopsis(), streams);
  OptimizePlan plan;
  // Every output goes through a temporary file beside its target, made now
  // so that a directory that cannot take it is told before any work.
  std::optional<ReplacingFile> outFile, traceFile, plotFile;
  // The steps run from cheap to lasting: the plan from the options, then the rules between
  // options, then the output paths, and only then the files. A command refused by one of the
  // earlier checks has not yet opened an output.
  if (!output.prepared([&] {
        plan = makeOptimizePlan(options);
        // Trace rows are gathered only in the single-search branch below, so a front would leave
        // the trace without its evaluations.
        if (plan.front && options.traceFile) {
          throw InputError("--trace: not with --front, whose searches are many");
        }
        // Has to come before the files are opened: with --out and --trace both naming a.csv, two
        // temporary files would compete for one target.
        checkOutputPaths({{"--out", &options.outFile},
                          {"--trace", &options.traceFile},
                          {"--plot", &options.plotFile}});
        // Two tables in one stream could not be told apart by a reader. "--trace -" alone is
        // refused, while "--trace - --out best.csv" passes.
        if (isStandardOutput(options.traceFile) && !options.outFile) {
          throw InputError(
              "--trace - and the result would both go to standard output: give --out FILE too");
        }
        openOutput(outFile, options.outFile);
        openOutput(traceFile, options.traceFile);
        openOutput(plotFile, options.plotFile);
      })) {
    return batch_status::badInput;
  }
  const OptimizeProblem& problem = plan.problem;
  // Carries its own leading comma, as the other cell texts do, so cells can be joined without
  // regard to what stands before them.
  const std::string seedCell = "," + std::to_string(problem.seed);

  // The table and the trace may each go to a file or to standard output, so both get the file and
  // the stream. Their text is filled in below and leaves at the latest in finish().
  RowOutput table(outFile, streams.out), trace(traceFile, streams.out);
  std::string plotData, summary;
  bool found = false;
  if (plan.front) {
    // Progress is counted in searches here: one for each point asked and two for the ends of the
    // front. With 12 points that is 14.
    output.startProgress(plan.front->points + 2);
    FrontCallbacks callbacks;
    // The second number is not needed, as the total was already given to startProgress.
    callbacks.progress = [&](std::uint64_t done, std::uint64_t) { output.progress(done); };
    const Front traced = traceFront(problem, *plan.front, callbacks);
    const std::vector<FrontPoint>& points = traced.points;
    output.finishProgress();
    FrontTable front = frontTable(plan, points);
    table.text = std::move(front.table);
    // The table is complete at this point, so its header has to be cut off to get its units. The
    // +1 keeps the newline with the header, and the rows behind it are joined on again unchanged.
    if (options.unitsHeader) {
      const std::size_t end = table.text.find('\n') + 1;
      table.text = withUnits(table.text.substr(0, end)) + table.text.substr(end);
    }
    plotData = std::move(front.plotData);
    summary = frontSummary(*plan.front, traced);
    // frontTable writes a plot line just for the points that found a design, so one line is enough
    // to count the run as a success.
    found = !plotData.empty();
  } else {
    // Counted in evaluations, up to the budget. The search may end sooner, so finishProgress below
    // gets the number really used.
    output.startProgress(problem.maxEvaluations);
    // Filled in even if no trace was asked for. That does no harm, since rows are added and
    // finish() is called only when one was.
    trace.text =
        csvHeaderWith(",evaluation,seed" + judgedHeader() + studyModelsHeader(problem.model));
    // Must come before the first row, while the text is still the header alone.
    if (options.unitsHeader) trace.text = withUnits(trace.text);
    // The best value seen so far, for the plot's curve. The 0 in `best` means nothing until
    // anyFeasible is true.
    bool anyFeasible = false;
    double best = 0;
    OptimizeCallbacks callbacks;
    // Appends to the trace and the plot data and updates the running best without a lock, so the
    // calls must come one at a time and in the order of their numbers.
    callbacks.evaluated = [&](const Evaluation& evaluation) {
      // Asks the option and not the file, so that a trace sent to standard output gets its rows
      // too.
      if (options.traceFile) {
        appendCsvRowWith(trace.text, evaluation.result,
                         "," + std::to_string(evaluation.number) + seedCell +
                             judgedCells(evaluation) + studyModelsCells(evaluation.result));
        trace.flushIfFull();
      }
      const DesignScore& score = evaluation.score;
      // The first feasible design is taken whatever its value, and later ones only if strictly
      // better, so a tie keeps the earlier. For the values 3, 5, 4 the best runs 3, 5, 5 when
      // maximizing and 3, 3, 3 when minimizing. Infeasible designs never change it.
      if (score.feasible &&
          (!anyFeasible || (score.minimize ? score.value < best : score.value > best))) {
        anyFeasible = true;
        best = score.value;
      }
      if (plotFile) {
        // Four fields: the number, the best so far, this design's value, and 1 or 0 for feasible.
        // An infeasible first design gives "1 NaN NaN 0". A feasible one of 2.5 after it gives "2
        // 2.5 2.5 1", and another infeasible one "3 2.5 NaN 0".
        plotData += std::to_string(evaluation.number) + ' ' +
                    (anyFeasible ? shortest(best) : std::string("NaN")) + ' ' +
                    (score.feasible ? shortest(score.value) + " 1" : std::string("NaN 0")) + '\n';
      }
    };
    callbacks.progress = [&](std::uint64_t done) { output.progress(done); };
    // The callbacks hold references to the locals above, so these must live until the search
    // returns.
    const OptimizeResult result = optimizeDesign(problem, callbacks);
    output.finishProgress(result.evaluations);
    table.text = csvHeaderWith(",evaluations,seed" + judgedHeader() + agreementHeader() +
                               studyModelsHeader(problem.model));
    // Done while the table is still only its header. The front branch, whose rows are already in,
    // has to cut the header out instead.
    if (options.unitsHeader) table.text = withUnits(table.text);
    // Written whether or not the design is feasible. Its judged cells tell which, and `found`
    // settles the status later.
    appendCsvRowWith(table.text, result.best.result,
                     "," + std::to_string(result.evaluations) + seedCell +
                         judgedCells(result.best) + agreementCell(result) +
                         studyModelsCells(result.best.result));
    summary = optimizeSummary(problem, result);
    found = result.found;
  }

  // The file is not set when the trace goes to standard output, hence the second test. Without a
  // trace, finish() is not called and the prepared header goes nowhere.
  if ((traceFile || isStandardOutput(options.traceFile)) && !trace.finish()) {
    output.cannotWrite(traceFile ? *options.traceFile : "the trace to standard output",
                       trace.reason());
  }
  // Tried even if the trace could not be written, so one bad target does not cost the other
  // output. Failures are noted in `output` and decide the status below.
  if (!table.finish()) {
    output.cannotWrite(outFile ? *options.outFile : "the result to standard output",
                       table.reason());
  }
  // Printed before the statuses are settled, so the best design is still told when a file could
  // not be written.
  streams.err << summary;
  // A failed write outranks an empty search: if both happen, the status is outputFailed.
  if (!output.written()) return batch_status::outputFailed;
  if (!found) return batch_status::noFeasible;  // and no plot to draw

  // Drawn last, when the table and any trace are finished, so a failed plot takes neither of them
  // away.
  if (plotFile) {
    const QuantityInfo& goal = quantityInfo(problem.goal.quantity);
    // Name, meaning and unit with commas between, in the form of "P, output power, mW". The unit
    // "1" marks a plain number and is left out.
    const std::string label = std::string(goal.name) + ", " + std::string(goal.meaning) +
                              (goal.unit == "1" ? std::string() : ", " + std::string(goal.unit));
    if (!output.plotted(
            [&](const std::string& dataName, const std::string& pictureName) {
              // The data differ as well as the script: a front has two fields a line and a search
              // four, so each script must go with the branch that filled plotData.
              if (plan.front) {
                const std::string axis(tradeOffAxisName(plan.front->axis));
                const std::string unit(tradeOffAxisUnit(plan.front->axis));
                // The vertical label is fixed because the second field of a front's data is P
                // whatever the goal or axis.
                return frontPlotScript(dataName, pictureName, *plan.plotFormat,
                                       axis + (unit == "1" ? "" : ", " + unit),
                                       "P, output power, mW");
              }
              return searchPlotScript(dataName, pictureName, *plan.plotFormat, label);
            },
            plotData, *plotFile, "the result is written")) {
      return batch_status::plotFailed;
    }
  }
  return batch_status::done;
}

}  // namespace hene
