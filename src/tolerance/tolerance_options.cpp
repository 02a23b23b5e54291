/*
 * Turns the options of a tolerance study, still text, into a ToleranceProblem ready to run. The
 * option table ties each option to the ToleranceOptions member that holds its text or switch, and
 * makeToleranceProblem then reads those members. An unset optional means the option was not given,
 * and a default takes its place. Mistakes are raised in the order the values are read, so moving a
 * step changes which one the user is told of first.
 */
#include "tolerance/tolerance_options.h"

#include <cmath>
#include <limits>

#include "base/input_error.h"
#include "base/number_format.h"
#include "batch/available_cores.h"
#include "batch/input_texts.h"
#include "batch/input_units.h"
#include "batch/option_values.h"
#include "batch/sweep_values.h"
#include "batch/thread_count.h"
#include "optimize/optimize_options.h"
#include "optimize/power_figures.h"
#include "plot/plot_format.h"

namespace hene {

namespace {

// Only a box (LO:HI, as hene optimize takes) is told apart: a list is refused as no number.
const InputRefusal kToleranceRefusal = {
    "every input of the design needs a value", ":", [](std::string_view name, const std::string&) {
      // For the input D the hint ends in --tol-D, the option that does take a spread.
      return "the design takes one value, not a box (tolerances go in --tol-" + std::string(name) +
             ")";
    }};

using O = ToleranceOptions;

constexpr StudyOption<O> kOptions[] = {
    tolerancesOption<O>(": an amount in its unit (0.5) or a share (3%)"),
    textOption<O>("--samples", "N", "samples", &O::samples, "designs drawn (default 1000)"),
    flagOption<O>("--normal", "normal", &O::normal,
                  "draw normally, the tolerance being 3 sigma, instead of uniformly"),
    textOption<O>("--min-clearance", "CM", "min_clearance", &O::minClearance,
                  "a sample with Lr - L below CM centimetres is not built (default 0)"),
    studyModelOption<O>(&O::model),
    textOption<O>("--seed", "N", "seed", &O::seed, "seed of the draws (default 1)"),
    textOption<O>("--jobs", "N", "jobs", &O::jobs,
                  "threads (default: one per core); the output is the same whatever N"),
    textOption<O>("--out", "FILE", "", &O::outFile, "every sample as a row in FILE"),
    textOption<O>("--plot", "FILE", "", &O::plotFile, "a histogram of P by gnuplot, .svg or .png"),
    textOption<O>("--sheet", "FILE", "", &O::sheetFile,
                  "the nominal design's sheet by gnuplot, .svg or .png, the samples'\n"
                  "(g1, g2) a cloud on its stability diagram"),
    headerOption<O>(&O::unitsHeader),
};

}  // namespace

std::span<const StudyOption<ToleranceOptions>> toleranceOptionTable() { return kOptions; }

std::string toleranceSynopsis() {
  return "usage: hene tolerance --D V --R1 V --R2 V --L V --Lr V --G V [--tol-D T] [--tol-R1 T]\n"
         "                      [--tol-R2 T] [--tol-L T] [--tol-Lr T] [--tol-G T] [--samples N]\n"
         "                      [--normal] [--min-clearance CM] [--seed N] [--jobs N]\n"
         "                      [--model physical|converged|dialogue] [--out FILE] [--plot FILE]\n"
         "                      [--sheet FILE] [--header names|units]\n";
}

// Fills the problem in a fixed order: the nominal inputs with their tolerances, the check of each
// band, then the remaining options. The band check has to come after all the inputs are read,
// since it needs both the nominal value and the half-width.
ToleranceProblem makeToleranceProblem(const ToleranceOptions& options) {
  ToleranceProblem problem;
  // Each input's tolerance is read right after the input, so the first
  // mistake on the line is the one told.
  problem.nominal = singleDesignInputs(options.inputs, kToleranceRefusal, [&](int input) {
    const auto& tolerance = options.tolerances[std::size_t(input)];
    // An input without a tolerance keeps the default entry in draws.
    if (tolerance) {
      problem.draws.tolerances[std::size_t(input)] = parseTolerance(*tolerance, input);
    }
  });
  // A sample beyond single precision could be typed by nobody and would only
  // fault: the band is refused before any work.
  for (int input = 0; input < kInputCount; ++input) {
    const double nominal = problem.nominal[input];
    const double half =
        problem.draws.tolerances[std::size_t(input)].halfWidth(problem.nominal[input]);
    // Summed in double, where two float-sized numbers cannot overflow. The largest float is about
    // 3.4e38, so a nominal 3e38 with a half-width of 5e37 reaches 3.5e38 and is refused. The
    // magnitude is taken first, so a negative nominal is measured on the side away from zero.
    if (std::fabs(nominal) + half > double(std::numeric_limits<float>::max())) {
      const std::string name(kInputNames[std::size_t(input)]);
      throw InputError("option --tol-" + name + ": " + name + " = " +
                       shortest(problem.nominal[input]) + " ± " + shortest(half) +
                       " reaches beyond single precision: no sample could be typed");
    }
  }
  // At least one sample is asked for, and kMostSamples bounds the count; the study keeps a
  // clearance and a margin for each one in memory.
  problem.samples = options.samples ? countOption(*options.samples, "--samples", 1, kMostSamples)
                                    : kDefaultSamples;
  problem.draws.normal = options.normal;
  if (options.minClearance) {
    problem.minClearance = nonNegativeOption(
        optionInUnit(*options.minClearance, "cm", "--min-clearance"), "--min-clearance");
  }
  // Unlike the sample count, a seed may be 0, and it may use the full 64-bit range.
  problem.draws.seed = options.seed ? countOption(*options.seed, "--seed", 0, UINT64_MAX) : 1;
  problem.model = studyModelFrom(options.model);
  problem.jobs = options.jobs ? jobsOption(*options.jobs, "--jobs") : availableCores();
  // The format is not kept: the call is made for its check of the file name, so that a mistake
  // there shows before the study runs instead of after it.
  if (options.plotFile) plotFormatFor("--plot", *options.plotFile);
  if (options.sheetFile) plotFormatFor("--sheet", *options.sheetFile);
  return problem;
}

}  // namespace hene
