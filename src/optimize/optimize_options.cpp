/*
 * Turns the typed option texts of the optimiser into a checked problem to search, and holds the
 * option table and usage text that go with them. The texts stay strings until makeOptimizePlan
 * parses them in one pass, so a mistake is thrown as an error before a search begins. The box of
 * inputs is built first, then the goal, the limits, the tolerance samples, the budget and seed,
 * and last the optional front and plot format. Later steps read what earlier ones stored, so their
 * order matters.
 */
#include "optimize/optimize_options.h"

#include <charconv>
#include <cmath>

#include "base/input_error.h"
#include "batch/available_cores.h"
#include "batch/input_units.h"
#include "batch/option_values.h"
#include "batch/sweep_values.h"
#include "batch/thread_count.h"
#include "optimize/power_figures.h"

namespace hene {

namespace {

using O = OptimizeOptions;

// Each row ties an option's spelling to the member of OptimizeOptions that receives its text, or
// its flag. The defaults quoted in the help (200 samples, 12 front points, 12000 evaluations an
// input, seed 1) are plain words here, so a change to the constants or to makeOptimizePlan has to
// be repeated in them.
constexpr StudyOption<O> kOptions[] = {
    textOption<O>("--maximize", "P|efficiency|Pmin|P05|yield", "maximize", &O::maximize,
                  "what to maximise: the output power P (default), the efficiency, the least "
                  "power while the modes drift, the 5th percentile of P over the tolerance "
                  "samples, or the yield"),
    textOption<O>("--minimize", "L|Lr|Pn|Utr", "minimize", &O::minimize,
                  "what to minimise instead: tube or resonator length, pump power or tube "
                  "voltage"),
    textOption<O>("--regime", "single|multi|any", "regime", &O::regime,
                  "single-mode designs only, multimode only, or either (default)"),
    textOption<O>("--max-modes", "N", "max_modes", &O::maxModes, "at most N longitudinal modes"),
    textOption<O>("--max-voltage", "V", "max_voltage", &O::maxVoltage,
                  "a tube voltage Utr of at most V volts"),
    textOption<O>("--max-pump", "W", "max_pump", &O::maxPump, "a pump power Pn of at most W watts"),
    textOption<O>("--min-power", "MW", "min_power", &O::minPower,
                  "a power P of at least MW milliwatts (and of each sample, for the yield)"),
    textOption<O>("--min-clearance", "CM", "min_clearance", &O::minClearance,
                  "Lr - L of at least CM centimetres (default 0: the tube fits)"),
    textOption<O>("--min-margin", "M", "min_margin", &O::minMargin,
                  "g1*g2 at least M from the edges 0 and 1 of stability (default 0)"),
    textOption<O>("--min-yield", "Y", "min_yield", &O::minYield,
                  "a yield (share of the tolerance samples working) of at least Y"),
    tolerancesOption<O>(" for the samples: an amount (0.5) or a share (3%)"),
    textOption<O>("--samples", "N", "samples", &O::samples,
                  "tolerance samples of each candidate (default 200)"),
    flagOption<O>("--normal", "normal", &O::normal,
                  "draw the samples normally, the tolerance being 3 sigma"),
    textOption<O>("--front", "Pn|Utr|efficiency|yield", "front", &O::front,
                  "the front of the most P against this quantity, instead of one search"),
    textOption<O>("--front-points", "N", "front_points", &O::frontPoints,
                  "points of the front (default 12)"),
    studyModelOption<O>(&O::model),
    textOption<O>("--max-evals", "N", "max_evals", &O::maxEvals,
                  "designs evaluated at most (default 12000 for each free input)"),
    textOption<O>("--max-seconds", "S", "max_seconds", &O::maxSeconds,
                  "stop after S seconds of wall time (default: no limit); the output may then "
                  "differ from run to run"),
    textOption<O>("--seed", "N", "seed", &O::seed,
                  "seed of the random searches (default 1); the same seed, the same output"),
    textOption<O>("--jobs", "N", "jobs", &O::jobs,
                  "threads (default: one per core); the output is the same whatever N"),
    textOption<O>("--out", "FILE", "", &O::outFile,
                  "the result goes to FILE instead of standard output"),
    textOption<O>("--trace", "FILE", "", &O::traceFile, "every evaluation as a row in FILE"),
    textOption<O>("--plot", "FILE", "", &O::plotFile,
                  "a picture by gnuplot, .svg or .png: the best value against the evaluation"),
    headerOption<O>(&O::unitsHeader),
};

}  // namespace

// The span views a constant array of static storage, so it stays valid for the whole run and
// callers need not copy it.
std::span<const StudyOption<OptimizeOptions>> optimizeOptionTable() { return kOptions; }

// Written out by hand rather than built from kOptions: an option added to the table appears here
// only when it is added to this text too.
std::string optimizeSynopsis() {
  return "usage: hene optimize --D V|LO:HI --R1 V|LO:HI --R2 V|LO:HI --L V|LO:HI --Lr V|LO:HI\n"
         "                     --G V|LO:HI [--maximize P|efficiency|Pmin|P05|yield]\n"
         "                     [--minimize L|Lr|Pn|Utr] [--regime single|multi|any]\n"
         "                     [--max-modes N] [--max-voltage V] [--max-pump W] [--min-power MW]\n"
         "                     [--min-clearance CM] [--min-margin M] [--min-yield Y]\n"
         "                     [--tol-D T] ... [--tol-G T] [--samples N] [--normal]\n"
         "                     [--front Pn|Utr|efficiency|yield] [--front-points N]\n"
         "                     [--max-evals N] [--max-seconds S] [--seed N] [--jobs N]\n"
         "                     [--out FILE] [--trace FILE]\n"
         "                     [--plot FILE] [--header names|units]\n"
         "                     [--model physical|converged|dialogue]\n";
}

namespace {

// The words of --maximize or --minimize, for the message on an unknown one.
std::string quantityWords(bool maximized) {
  std::vector<std::string_view> words;
  for (const QuantityInfo& info : quantities()) {
    if (info.maximized == maximized) words.push_back(info.name);
  }
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The test for the first word comes before the test for the last, so a single word gets no
    // separator. Two words give "a or b", three give "a, b or c".
    text += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// Both ends are widened to double before the subtraction, so the difference is not rounded to a
// float. A held input has equal ends and gives exactly 0, which the length scale below relies on.
double boxWidth(const InputBox& box, int input) {
  return double(box.range(input).hi) - double(box.range(input).lo);
}

}  // namespace

// Stops at the first mistake by throwing, so a caller gets either a complete plan or none. Options
// left out keep the defaults of the problem's own fields, except where a default is written here.
OptimizePlan makeOptimizePlan(const OptimizeOptions& options) {
  OptimizePlan plan;
  OptimizeProblem& problem = plan.problem;
  std::array<InputRange, kInputCount> ranges;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string name(kInputNames[std::size_t(input)]);
    const auto& text = options.inputs[std::size_t(input)];
    if (!text) {
      throw InputError("no --" + name + ": every input needs a value (held) or a box LO:HI (free)");
    }
    ranges[std::size_t(input)] = parseInputRange(*text, "--" + name);
    // A tolerance is accepted for a held input as well as a free one: being held in the search
    // does not keep an input from varying between samples.
    const auto& tolerance = options.tolerances[std::size_t(input)];
    if (tolerance) {
      problem.draws.tolerances[std::size_t(input)] = parseTolerance(*tolerance, input);
    }
  }
  problem.box = InputBox(ranges);
  // A box with equal ends, such as 2:2, counts as held. With nothing free the search would have no
  // coordinate to move, and the default budget below would come to 0 evaluations.
  if (problem.box.freeInputs().empty()) {
    throw InputError("every input is held at a value: give at least one a box LO:HI to search");
  }
  if (options.maximize && options.minimize) {
    throw InputError("--maximize and --minimize: ask for one of them");
  }
  // At most one of the two words is present after the check above, so the goal is set once or
  // keeps its default. The direction goes into the lookup with the word, and a refusal lists the
  // words of that direction alone.
  for (const bool maximized : {true, false}) {
    const auto& word = maximized ? options.maximize : options.minimize;
    if (!word) continue;
    const auto quantity = quantityNamed(*word, maximized);
    if (!quantity) {
      throw InputError(std::string("option ") + (maximized ? "--maximize" : "--minimize") + ": " +
                       quotedInput(*word) + " is unknown; it takes " + quantityWords(maximized));
    }
    problem.goal.quantity = *quantity;
  }
  DesignConstraints& constraints = problem.constraints;
  if (options.regime) {
    const auto regime = regimeWantedNamed(*options.regime);
    if (!regime) {
      throw InputError("option --regime: " + quotedInput(*options.regime) +
                       " is unknown; it takes single, multi or any");
    }
    constraints.regime = *regime;
  }
  // The upper bound of 1000 keeps the count well within an int, so the cast loses nothing.
  if (options.maxModes)
    constraints.maxModes = int(countOption(*options.maxModes, "--max-modes", 1, 1000));
  if (options.maxVoltage)
    constraints.maxVoltage = positiveOption(*options.maxVoltage, "--max-voltage");
  if (options.maxPump) constraints.maxPump = positiveOption(*options.maxPump, "--max-pump");
  if (options.minPower) constraints.minPower = positiveOption(*options.minPower, "--min-power");
  if (options.minClearance) {
    constraints.minClearance = nonNegativeOption(
        optionInUnit(*options.minClearance, "cm", "--min-clearance"), "--min-clearance");
  }
  if (options.minMargin) {
    constraints.minMargin = nonNegativeOption(*options.minMargin, "--min-margin");
    // The product g1*g2 lies between 0 and 1, so a margin of 0.4 leaves 0.4 to 0.6. At 0.5 that
    // band has shrunk to a single point, which is why 0.5 itself is refused too.
    if (constraints.minMargin >= 0.5) {
      throw InputError("option --min-margin: " + quotedInput(*options.minMargin) +
                       " leaves no design: g1·g2 is never further than 0.5 from 0 and 1");
    }
  }
  if (options.minYield) {
    constraints.minYield = positiveOption(*options.minYield, "--min-yield");
    // Zero is already refused by positiveOption, which leaves the range above 0 up to 1. A
    // percentage typed as 90 ends here instead of becoming a limit no design can meet.
    if (*constraints.minYield > 1) {
      throw InputError("option --min-yield: " + quotedInput(*options.minYield) +
                       " is a share of the samples: a number above 0 and at most 1");
    }
  }
  // With both lengths held, the resonator's own length.
  constraints.lengthScale =
      std::max(boxWidth(problem.box, Input::L), boxWidth(problem.box, Input::Lr));
  // With L in 30:100 and Lr in 35:100 the widths are 70 and 65, so the scale is 70 and this branch
  // is skipped. With both held, Lr at 95 gives 95 and Lr at 0.5 gives 1: the scale is above zero
  // either way.
  if (constraints.lengthScale == 0) {
    constraints.lengthScale = std::max(1.0, double(problem.box.range(Input::Lr).hi));
  }
  problem.samples = options.samples
                        ? countOption(*options.samples, "--samples", 1, kMostCandidateSamples)
                        : kDefaultCandidateSamples;
  problem.draws.normal = options.normal;
  // Samples are needed when the goal is computed from them or when a least yield is set; a yield
  // front is checked separately below, as it is neither of these.
  const bool needsTolerances =
      quantityInfo(problem.goal.quantity).fromSamples || constraints.minYield;
  if (needsTolerances && !problem.draws.any()) {
    throw InputError(
        "the tolerance samples need tolerances: give one or more of --tol-D ... --tol-G");
  }
  // Reached without tolerances only when nothing needs the samples. Sample settings would then
  // have no effect, so they are refused rather than ignored; if both are given, the message names
  // --samples.
  if ((options.samples || options.normal) && !problem.draws.any()) {
    throw InputError(std::string(options.samples ? "--samples" : "--normal") +
                     " shapes the tolerance samples, and there are none: give one or more of "
                     "--tol-D ... --tol-G");
  }
  // The default grows with the free inputs: three give 36000 evaluations, all six 72000, still
  // under the limit set for a typed number.
  problem.maxEvaluations = options.maxEvals
                               ? countOption(*options.maxEvals, "--max-evals", 1, kMostEvaluations)
                               : kDefaultEvaluationsPerInput * problem.box.freeInputs().size();
  if (options.maxSeconds) problem.maxSeconds = positiveOption(*options.maxSeconds, "--max-seconds");
  problem.seed = options.seed ? countOption(*options.seed, "--seed", 0, UINT64_MAX) : 1;
  problem.model = studyModelFrom(options.model);
  // The tolerance draws share the search's seed, so one number fixes both. This has to follow the
  // line that sets problem.seed, or the draws would miss the user's choice.
  problem.draws.seed = problem.seed;
  problem.jobs = options.jobs ? jobsOption(*options.jobs, "--jobs") : availableCores();
  if (options.frontPoints && !options.front) {
    throw InputError("--front-points: it sets the points of --front, which is not given");
  }
  if (options.front) {
    const auto axis = tradeOffAxisNamed(*options.front);
    if (!axis) {
      throw InputError("option --front: " + quotedInput(*options.front) +
                       " is unknown; it takes Pn, Utr, efficiency or yield");
    }
    TradeOff front;
    front.axis = *axis;
    front.points = options.frontPoints
                       ? countOption(*options.frontPoints, "--front-points", 2, 1000)
                       : kDefaultFrontPoints;
    // The yield is the axis here, not the goal or a limit, so the earlier test for tolerances does
    // not cover it.
    if (*axis == TradeOffAxis::Yield && !problem.draws.any()) {
      throw InputError("--front yield needs tolerances: give one or more of --tol-D ... --tol-G");
    }
    // Even --maximize P is refused, though it asks for what the front does anyway. The goal
    // therefore still has its default quantity whenever a front is planned.
    if (options.maximize || options.minimize) {
      throw InputError(
          "--front: the front is of the most power P; leave out --maximize and "
          "--minimize");
    }
    plan.front = front;
  }
  // The format is settled from the file name now, so an ending that cannot be drawn is reported
  // before the search has spent its time. The --out and --trace names and the header style are not
  // looked at in this function; they stay in the options for the caller.
  if (options.plotFile) {
    plan.plotFormat = plotFormatFor("--plot", *options.plotFile);
  }
  return plan;
}

}  // namespace hene
