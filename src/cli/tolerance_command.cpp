/*
 * Carries a tolerance study from checked options to its outputs. runToleranceCommand first
 * validates the options and opens the files, then runs the study while a callback streams sample
 * rows and gathers points for the sheet, and afterwards writes the report, the histogram and the
 * sheet in that order. Data come before pictures, so a failed plot still leaves the rows and the
 * report. toleranceReport only formats a finished summary, and the small helpers above it fix how
 * numbers, shares and spreads look.
 */
#include "cli/tolerance_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/batch_output.h"
#include "batch/batch_status.h"
#include "batch/design_sheet.h"
#include "batch/output_paths.h"
#include "batch/plot_script.h"
#include "batch/sweep_values.h"
#include "design/design_fit.h"
#include "design/result_csv.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"
#include "optimize/optimize_options.h"

namespace hene {

namespace {

std::string unitOf(int input) { return std::string(kInputs[std::size_t(input)].unit); }

// The format must consume exactly one double. Text beyond 63 characters would be cut by snprintf,
// which the short %g and %f formats used here do not reach for ordinary magnitudes.
std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string general(double value) { return printed("%.6g", value); }

// Takes a fraction, not a percentage: 0.934 gives "93.4". The caller adds the percent sign.
std::string percent(double share) { return printed("%.1f", 100 * share); }

// "180 of 200 (90.0 %, 95 % interval 85.1 to 93.4 %)".
std::string share(std::uint64_t part, std::uint64_t whole) {
  // The interval is Wilson's, which still has width when every sample or none counts: 10 of 10
  // gives 72.2 to 100.0 %.
  const ShareInterval interval = wilsonInterval(part, whole);
  return std::to_string(part) + " of " + std::to_string(whole) + " (" + percent(interval.share) +
         " %, 95 % interval " + percent(interval.low) + " to " + percent(interval.high) + " %)";
}

// "min 1, 5 % 1.2, 50 % 2, max 3" of the known values.
std::string spread(std::vector<float> values) {
  // front() and back() need at least one value; margins can all be missing, for instance.
  if (values.empty()) return "none known";
  // The vector is taken by value, so sorting leaves the caller's order alone. Once sorted, its
  // ends are the minimum and the maximum.
  std::sort(values.begin(), values.end());
  return "min " + general(values.front()) + ", 5 % " + general(quantile(values, 0.05)) + ", 50 % " +
         general(quantile(values, 0.5)) + ", max " + general(values.back());
}

// The nominal design's power and the 5 and 95 % points, on the histogram.
std::vector<PlotMark> powerMarks(const ToleranceSummary& summary) {
  std::vector<PlotMark> marks = {{summary.p5, "5 %", "#c0392b"}, {summary.p95, "95 %", "#c0392b"}};
  // A nominal design that does not lase has no power to mark, so the histogram then shows the
  // percentile marks only.
  if (summary.nominalLases) marks.push_back({summary.nominal.state.P, "nominal", "#2e8b57"});
  return marks;
}

// The histogram of the lasing powers: "centre count" lines and the bin width.
std::pair<std::string, double> histogram(const ToleranceSummary& summary) {
  // Called only when at least one sample lases, so minP and maxP are real powers.
  const std::size_t n = summary.lasingPowers.size();
  const double lo = summary.minP, hi = summary.maxP;
  // About the square root of the sample count, rounded up and held within 1 to 40: 200 powers give
  // 15 bins, 1000 give 32, and from 1522 on it stays at 40. Equal powers all go into a single bin.
  const std::size_t bins =
      hi > lo ? std::clamp<std::size_t>(std::size_t(std::ceil(std::sqrt(double(n)))), 1, 40) : 1;
  // When all powers are equal the range is zero, so the width becomes a thousandth of the power,
  // and at least 1e-6. The bar then stays visible and the width is never zero.
  const double width = hi > lo ? (hi - lo) / double(bins) : std::max(1e-3 * std::fabs(lo), 1e-6);
  std::vector<std::uint64_t> counts(bins, 0);
  for (const float P : summary.lasingPowers) {
    // The highest power falls exactly on the upper edge and would index one past the end. With
    // powers from 10 to 20 in 5 bins of width 2, P = 20 gives 5, which min brings back to bin 4; P
    // = 13 gives 1.
    const std::size_t bin = hi > lo ? std::min(bins - 1, std::size_t((double(P) - lo) / width)) : 0;
    ++counts[bin];
  }
  std::string data;
  for (std::size_t bin = 0; bin < bins; ++bin) {
    // The middle of the bin, not its lower edge: in that same range of 10 to 20, bin 0 is centred
    // on 11.
    const double centre = hi > lo ? lo + (double(bin) + 0.5) * width : lo;
    data += printed("%.9g", centre) + ' ' + std::to_string(counts[bin]) + '\n';
  }
  return {data, width};
}

}  // namespace

// Builds the whole text in memory and writes nothing, so it can be called without any streams.
// Fixed phrases and their column spacing are compared literally by the tests.
std::string toleranceReport(const ToleranceProblem& problem, const ToleranceSummary& summary) {
  std::string text = "Nominal design:";
  for (int input = 0; input < kInputCount; ++input) {
    text += " " + std::string(kInputNames[std::size_t(input)]) + " " +
            shortest(problem.nominal[input]) + " " + unitOf(input) +
            (input + 1 < kInputCount ? "," : "\n");
  }
  const DesignResult& nominal = summary.nominal;
  const DesignState& s = nominal.state;
  // Power under the model chosen in the problem, quoted in the sensitivity heading. The nominal
  // line below prints state.P instead, so the two need not be the same figure.
  const double nominalP = powerFigures(nominal, problem.model).P;
  if (summary.nominalLases) {
    text += "  " + std::string(isSingleMode(nominal) ? "TEM00" : "multimode") + ", P " +
            shortest(s.P) + " mW, T2 " + shortest(s.T2) + ", N " + shortest(s.N);
    // The electrical figures are printed only if the computation got as far as them.
    if (nominal.reach.electrics) {
      text += ", Utr " + shortest(s.Utr) + " V, Pn " + shortest(s.Pn) + " W, efficiency " +
              shortest(s.efficiency);
    }
    text += "\n";
  } else {
    text += "  does not lase: " + std::string(verdictName(nominal.verdict)) + "\n";
  }

  text += "Tolerances (" + std::string(problem.normal ? "normal, 3 sigma" : "uniform") + ", seed " +
          std::to_string(problem.seed) + "):";
  bool any = false;
  for (int input = 0; input < kInputCount; ++input) {
    const InputTolerance& t = problem.tolerances[std::size_t(input)];
    // An amount of zero means the input is held, so it is not listed. If that holds for all
    // inputs, `any` stays false and the line ends in "none".
    if (t.amount == 0) continue;
    // Relative amounts are stored as fractions, so 0.03 prints as "+-3 %", while an absolute 0.5
    // for L prints as "+-0.5 cm".
    text += std::string(any ? "," : "") + " " + std::string(kInputNames[std::size_t(input)]) +
            " +-" +
            (t.relative ? general(100 * t.amount) + " %" : general(t.amount) + " " + unitOf(input));
    any = true;
  }
  text += any ? "\n" : " none\n";

  // The three shares below are all taken of the drawn samples, not of each other. A sample that is
  // not built therefore lowers the lasing share as well.
  text += "Samples: " + std::to_string(summary.samples) + "\n";
  text += "  built (Lr - L >= " + general(problem.minClearance) +
          " cm): " + share(summary.built, summary.samples) + "\n";
  text += "  lasing:                " + share(summary.lasing, summary.samples) + "\n";
  text += "  in the nominal regime: ";
  // The nominal regime is defined by a nominal design that lases; without one there is nothing to
  // count against.
  if (summary.nominalLases) {
    text += share(summary.inNominalRegime, summary.samples) + ", " +
            (isSingleMode(nominal) ? "TEM00" : "multimode") + "\n";
  } else {
    text += "none (the nominal design does not lase)\n";
  }
  // Mean, extremes and percentiles exist only for a non-empty set of lasing powers, so the line is
  // left out otherwise.
  if (summary.lasing > 0) {
    text += "P of the lasing samples, mW: mean " + general(summary.meanP) + ", min " +
            general(summary.minP) + ", 5 % " + general(summary.p5) + ", 50 % " +
            general(summary.p50) + ", 95 % " + general(summary.p95) + ", max " +
            general(summary.maxP) + "\n";
  }

  // Narrowed to float because spread takes floats, whose precision of about seven digits covers
  // the six printed.
  std::vector<float> clearances, margins;
  for (const double c : summary.clearances) clearances.push_back(float(c));
  // Samples without a margin are skipped rather than counted as zero, which would pull the
  // percentiles down.
  for (const std::optional<double>& m : summary.margins) {
    if (m) margins.push_back(float(*m));
  }
  text += "Clearance Lr - L of the samples, cm: " + spread(clearances) + "\n";
  text += "Stability margin of the samples: " + spread(margins) + "\n";

  text += "Sensitivity at the nominal design (" + std::string(powerModelName(problem.model)) +
          " model; central differences over each input's tolerance, +-0.1 % without one";
  if (summary.nominalLases) text += "; P there " + general(nominalP) + " mW";
  text += "):\n";
  for (int input = 0; input < kInputCount; ++input) {
    const InputSensitivity& sensitivity = summary.sensitivity[std::size_t(input)];
    const std::string name(kInputNames[std::size_t(input)]);
    // Pads the name to three characters so that the values line up. Input names must not be longer
    // than that, since the unsigned subtraction would wrap to a huge count.
    std::string line = "  dP/d" + name + std::string(3 - name.size(), ' ') + "  ";
    // Both ends of the difference are shown with their powers, so the slope can be checked by
    // hand: it belongs to the step from `below` to `above`, not to an infinitely small one.
    if (sensitivity.known) {
      line += general(sensitivity.dPdx) + " mW/" + unitOf(input) + "   (" + name + " " +
              shortest(sensitivity.below) + ": P " + general(sensitivity.Pbelow) + ", " +
              shortest(sensitivity.above) + ": P " + general(sensitivity.Pabove) + ")";
      // The share is a signed fraction, so 0.012 prints as "+1.2 %". A jump inside the step is
      // reported because it enters the slope although the power does not change smoothly there.
      if (sensitivity.jump) {
        line += "; the dialogue model jumps by " + printed("%+.1f", 100 * sensitivity.jump->share) +
                " % at " + name + " " + general(sensitivity.jump->at) + " within the step";
      }
    } else {
      line += "none: at " + shortest(sensitivity.below) + " or " + shortest(sensitivity.above) +
              " the design does not lase in the nominal regime";
    }
    text += line + "\n";
  }
  return text;
}

// Used twice: setHelpLayout gets it for --help, and BatchOutput gets it for the usage line that
// follows a refused input.
std::string toleranceSynopsis() {
  return "usage: hene tolerance --D V --R1 V --R2 V --L V --Lr V --G V [--tol-D T] [--tol-R1 T]\n"
         "                      [--tol-R2 T] [--tol-L T] [--tol-Lr T] [--tol-G T] [--samples N]\n"
         "                      [--normal] [--min-clearance CM] [--seed N] [--jobs N]\n"
         "                      [--out FILE] [--plot FILE] [--header names|units]\n";
}

// The exit statuses and column names promised here must be kept in step with runToleranceCommand.
std::string toleranceHelpFooter() {
  return "A tolerance T is an amount in the input's unit (0.5 for +-0.5 cm) or a share of its\n"
         "value (3% for +-3 %); an input without one is held. Each sample draws every input\n"
         "uniformly within its tolerance (--normal: normally, the tolerance being 3 sigma,\n"
         "drawn again beyond it), rounded as if typed, and runs the dialogue's computation.\n"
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
         "step. --out writes every sample as a row of the sweep's CSV columns plus sample,\n"
         "seed, clearance and margin; --plot a histogram of P; --sheet the nominal design's\n"
         "sheet (as hene design --plot) with the samples' (g1, g2) on its stability diagram.\n"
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
  // A file is present only when its option was given. The code below tests these optionals and
  // then dereferences the matching path in `options` without a further check.
  std::optional<ReplacingFile> samplesFile, plotFile, sheetFile;
  // Whatever can refuse the input happens in this step, before any sample is computed. The order
  // matters: values are checked first, then the paths against each other, and files are opened
  // last, so that a bad value touches no file.
  if (!output.prepared([&] {
        problem = makeToleranceProblem(options);
        checkOutputPaths({{"--out", &options.outFile},
                          {"--plot", &options.plotFile},
                          {"--sheet", &options.sheetFile}});
        openOutput(samplesFile, options.outFile);
        openOutput(plotFile, options.plotFile);
        openOutput(sheetFile, options.sheetFile);
      })) {
    return batch_status::badInput;
  }
  output.startProgress(problem.samples);

  const std::string seedCell = "," + std::to_string(problem.seed);
  RowOutput rows(samplesFile, streams.out);
  // These four columns must stay in the order in which the sample callback builds its cells.
  rows.text = csvHeaderWith(",sample,seed,clearance,margin");
  if (options.unitsHeader) rows.text = withUnits(rows.text);
  ToleranceCallbacks callbacks;
  std::vector<std::pair<float, float>> cloud;  // the samples' (g1, g2), for the sheet
  // With neither rows nor a sheet wanted, the sample callback stays unset and only progress is
  // reported.
  if (samplesFile || sheetFile) {
    // Appends to shared buffers without a lock or any sorting. It relies on runToleranceStudy
    // calling it for one sample at a time and in index order, which is also what makes the file
    // identical for every --jobs.
    callbacks.sample = [&](std::uint64_t index, const DesignResult& result) {
      // g1 and g2 are taken only if the computation reached them, so the cloud may hold fewer
      // points than there are samples.
      if (sheetFile && result.reach.gParameters)
        cloud.emplace_back(result.state.g1, result.state.g2);
      // With --sheet alone the callback is still needed for the cloud, but it must stop before the
      // row output.
      if (!samplesFile) return;
      // The index counts from 0 and the column from 1: index 199 with seed 1 begins ",200,1,".
      std::string cells = "," + std::to_string(index + 1) + seedCell + ",";
      appendShortest(cells, clearance(result.inputs));
      cells += ",";
      // A missing margin leaves an empty cell after the comma, so the row keeps its number of
      // columns.
      if (const auto margin = stabilityMargin(result)) appendShortest(cells, *margin);
      appendCsvRowWith(rows.text, result, cells);
      // Rows go out in portions, which keeps memory bounded for large sample counts.
      rows.flushIfFull();
    };
  }
  callbacks.progress = [&](std::uint64_t done) { output.progress(done); };
  const ToleranceSummary summary = runToleranceStudy(problem, callbacks);
  output.finishProgress();

  // A failure here does not stop the report: both outputs are tried and reported before written()
  // decides on the exit status.
  if (samplesFile && !rows.finish()) output.cannotWrite(*options.outFile, rows.reason());
  RowOutput report(streams.out);
  report.text = toleranceReport(problem, summary);
  if (!report.finish()) output.cannotWrite("the report to standard output", report.reason());
  if (!output.written()) return batch_status::outputFailed;

  if (plotFile) {
    // histogram needs at least one power, so a study without lasing samples ends with a message
    // and the plot status instead of an empty picture.
    if (summary.lasing == 0) {
      output.tell("no plot: no sample lases");
      return batch_status::plotFailed;
    }
    const auto [data, width] = histogram(summary);
    // Dereferenced without a test because a path that ends in neither .svg nor .png was already
    // refused as bad input.
    const PlotFormat format = *plotFormatOf(*options.plotFile);
    // `width` is a structured binding, so the init capture gives the lambda an ordinary variable
    // of its own.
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
    // The nominal design is run again here to fill the trace, which the sheet takes together with
    // the result.
    const DesignResult nominal = runDesign(problem.nominal, &trace);
    DesignSheet sheet(nominal, trace);
    // The cloud is handed over and must not be used after this. The samples have to be added
    // before scriptText and dataText are asked for.
    sheet.addSamples(std::move(cloud));
    const PlotFormat format = *plotFormatOf(*options.sheetFile);
    if (!output.plotted(
            [&](const std::string& dataName, const std::string& pictureName) {
              return sheet.scriptText(dataName, pictureName, format);
            },
            sheet.dataText(), *sheetFile, "the rest is written")) {
      return batch_status::plotFailed;
    }
  }
  return batch_status::done;
}

}  // namespace hene
