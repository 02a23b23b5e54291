#include "cli/tolerance_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/exit_statuses.h"
#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/batch_output.h"
#include "batch/output_paths.h"
#include "batch/sweep_values.h"
#include "design/design_fit.h"
#include "design/design_sheet.h"
#include "design/result_csv.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"
#include "optimize/optimize_options.h"
#include "plot/plot_script.h"
#include "tolerance/tolerance_report.h"

namespace hene {

std::string toleranceHelpFooter() {
  return "A tolerance T is an amount in the input's unit (0.5 for +-0.5 cm) or another of its\n"
         "units (5mm), or a share of its value (3% for +-3 %): --tol-G 0.1 is 0.1 percentage\n"
         "point, --tol-G 0.1% 0.1 % of G. An input without one is held. Each sample draws\n"
         "every input uniformly within its tolerance (--normal: normally, the tolerance being\n"
         "3 sigma, drawn again beyond it), rounded as if typed, and runs the dialogue's\n"
         "computation.\n"
         "Sample k depends on --seed and k only: the same seed gives the same samples whatever\n"
         "--jobs. Zero tolerances give the nominal design in every sample.\n"
         "\n"
         "A sample whose tube does not fit its resonator (Lr - L below --min-clearance, 0 by\n"
         "default) is not built, and counts as not lasing.\n"
         "\n"
         "Report on standard output: the nominal design; the shares of the samples that are\n"
         "built, that lase and that lase in the nominal regime, each with its 95 % interval\n"
         "(Wilson's); the mean, minimum, 5, 50 and 95 % points and maximum of P over the\n"
         "lasing samples; the spread of the clearance Lr - L and of the stability margin (the\n"
         "distance of g1*g2 from the nearer edge of 0 to 1) of the samples; dP/dx of each input\n"
         "by central differences over its tolerance (+-0.1 % of its value without one) at the\n"
         "nominal design, and where the dialogue's model jumps by more than 1 % within that\n"
         "step. --out writes every sample as a row of the sweep's CSV columns D to fault, then\n"
         "sample, seed, clearance and margin; --plot a histogram of P; --sheet the nominal\n"
         "design's sheet (as hene design --plot) with the samples' (g1, g2) on its stability\n"
         "diagram, zoomed to them when they lie within 0.5 of the design.\n"
         "\n"
         "Exit status: 0 done, 1 an output could not be written, 2 bad input (nothing is run),\n"
         "3 the plot could not be made (the rest is written), 5 this text could not be written\n"
         "to standard output, 6 an internal failure.\n"
         "\n"
         "Examples:\n"
         "  hene tolerance --D 0.15 --R1 2 --R2 1000 --L 30 --Lr 39.9 --G 1 \\\n"
         "                 --tol-R1 3% --tol-R2 3% --tol-L 0.5 --tol-Lr 0.5 --tol-D 0.005\n"
         "  hene tolerance --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1 --tol-L 0.5 --tol-Lr 0.5 \\\n"
         "                 --samples 200 --plot p.svg --sheet sheet.svg\n";
}

int runToleranceCommand(const ToleranceOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene tolerance", toleranceSynopsis(), streams);
  ToleranceProblem problem;
  std::optional<ReplacingFile> samplesFile, plotFile, sheetFile;
  if (!output.prepared([&] {
        problem = makeToleranceProblem(options);
        checkOutputPaths({{"--out", &options.outFile},
                          {"--plot", &options.plotFile},
                          {"--sheet", &options.sheetFile}});
        if (isStandardOutput(options.outFile)) {
          throw InputError("--out -: the report goes to standard output; give the samples a file");
        }
        openOutput(samplesFile, options.outFile);
        openOutput(plotFile, options.plotFile);
        openOutput(sheetFile, options.sheetFile);
      })) {
    return batch_status::badInput;
  }
  output.startProgress(problem.samples);

  const std::string seedCell = "," + std::to_string(problem.draws.seed);
  RowOutput rows(samplesFile, streams.out);
  rows.text = csvHeaderWith(",sample,seed,clearance,margin" + studyModelsHeader(problem.model));
  if (options.unitsHeader) rows.text = withUnits(rows.text);
  ToleranceCallbacks callbacks;
  std::vector<std::pair<float, float>> cloud;  // the samples' (g1, g2), for the sheet
  if (samplesFile || sheetFile) {
    callbacks.sample = [&](std::uint64_t index, const DesignResult& result) {
      if (sheetFile && result.reach.gParameters)
        cloud.emplace_back(result.state.g1, result.state.g2);
      if (!samplesFile) return;
      std::string cells = "," + std::to_string(index + 1) + seedCell + ",";
      appendShortest(cells, clearance(result.inputs));
      cells += ",";
      if (const auto margin = stabilityMargin(result)) appendShortest(cells, *margin);
      appendCsvRowWith(rows.text, result, cells + studyModelsCells(result));
      rows.flushIfFull();
    };
  }
  callbacks.progress = [&](std::uint64_t done) { output.progress(done); };
  const ToleranceSummary summary = runToleranceStudy(problem, callbacks);
  output.finishProgress();

  if (samplesFile && !rows.finish()) output.cannotWrite(*options.outFile, rows.reason());
  RowOutput report(streams.out);
  report.text = toleranceReport(problem, summary);
  if (!report.finish()) output.cannotWrite("the report to standard output", report.reason());
  if (!output.written()) return batch_status::outputFailed;

  if (plotFile) {
    if (summary.lasing == 0) {
      output.tell("no plot: no sample lases");
      return batch_status::plotFailed;
    }
    const auto [data, width] = powerHistogram(summary);
    const PlotFormat format = plotFormatFor("--plot", *options.plotFile);
    if (!output.plotted(
            [&, width = width](const std::string& dataName, const std::string& pictureName) {
              return histogramPlotScript(dataName, pictureName, format,
                                         "hene tolerance: output power of " +
                                             std::to_string(summary.lasing) + " lasing samples",
                                         "P, output power, mW", width, powerMarks(summary));
            },
            data, *plotFile, "the rest is written")) {
      return batch_status::plotFailed;
    }
  }
  if (sheetFile) {
    DesignTrace trace;
    const DesignResult nominal = runDesign(problem.nominal, &trace);
    const GnuplotOutcome drawn = drawDesignSheet(
        nominal, trace, std::move(cloud), plotFormatFor("--sheet", *options.sheetFile), *sheetFile);
    if (!output.plotted(drawn, "the rest is written")) return batch_status::plotFailed;
  }
  return batch_status::done;
}

}  // namespace hene
