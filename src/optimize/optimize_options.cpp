#include "optimize/optimize_options.h"

#include <charconv>
#include <cmath>

#include "base/input_error.h"
#include "batch/available_cores.h"
#include "batch/input_units.h"
#include "batch/sweep_values.h"
#include "optimize/power_figures.h"

namespace hene {

namespace {

double numberOption(const std::string& text, const std::string& option, bool zeroAllowed) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!isDecimalNumber(text) || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || !(zeroAllowed ? value >= 0 : value > 0)) {
    throw InputError("option " + option + ": " + quotedInput(text) + " is no number " +
                     (zeroAllowed ? "of at least 0" : "above 0"));
  }
  return value;
}

// The words of --maximize or --minimize, for the message on an unknown one.
std::string quantityWords(bool maximized) {
  std::vector<std::string_view> words;
  for (const QuantityInfo& info : quantities()) {
    if (info.maximized == maximized) words.push_back(info.name);
  }
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    text += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

double boxWidth(const InputBox& box, int input) {
  return double(box.range(input).hi) - double(box.range(input).lo);
}

}  // namespace

std::uint64_t countOption(const std::string& text, const std::string& option, std::uint64_t lo,
                          std::uint64_t hi) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi) {
    throw InputError("option " + option + ": " + quotedInput(text) + " is no whole number from " +
                     std::to_string(lo) + " to " + std::to_string(hi));
  }
  return value;
}

double positiveOption(const std::string& text, const std::string& option) {
  return numberOption(text, option, false);
}

double nonNegativeOption(const std::string& text, const std::string& option) {
  return numberOption(text, option, true);
}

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
    const auto& tolerance = options.tolerances[std::size_t(input)];
    if (tolerance) {
      problem.draws.tolerances[std::size_t(input)] = parseTolerance(*tolerance, input);
    }
  }
  problem.box = InputBox(ranges);
  if (problem.box.freeInputs().empty()) {
    throw InputError("every input is held at a value: give at least one a box LO:HI to search");
  }
  if (options.maximize && options.minimize) {
    throw InputError("--maximize and --minimize: ask for one of them");
  }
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
    if (constraints.minMargin >= 0.5) {
      throw InputError("option --min-margin: " + quotedInput(*options.minMargin) +
                       " leaves no design: g1·g2 is never further than 0.5 from 0 and 1");
    }
  }
  if (options.minYield) {
    constraints.minYield = positiveOption(*options.minYield, "--min-yield");
    if (*constraints.minYield > 1) {
      throw InputError("option --min-yield: " + quotedInput(*options.minYield) +
                       " is a share of the samples: a number above 0 and at most 1");
    }
  }
  // L is input 3, Lr input 4; with both held, the resonator's own length.
  constraints.lengthScale = std::max(boxWidth(problem.box, 3), boxWidth(problem.box, 4));
  if (constraints.lengthScale == 0) {
    constraints.lengthScale = std::max(1.0, double(problem.box.range(4).hi));
  }
  problem.samples = options.samples
                        ? countOption(*options.samples, "--samples", 1, kMostCandidateSamples)
                        : kDefaultCandidateSamples;
  problem.draws.normal = options.normal;
  const bool needsTolerances =
      quantityInfo(problem.goal.quantity).fromSamples || constraints.minYield;
  if (needsTolerances && !problem.draws.any()) {
    throw InputError(
        "the tolerance samples need tolerances: give one or more of --tol-D ... --tol-G");
  }
  if ((options.samples || options.normal) && !problem.draws.any()) {
    throw InputError(std::string(options.samples ? "--samples" : "--normal") +
                     " shapes the tolerance samples, and there are none: give one or more of "
                     "--tol-D ... --tol-G");
  }
  problem.maxEvaluations = options.maxEvals
                               ? countOption(*options.maxEvals, "--max-evals", 1, kMostEvaluations)
                               : kDefaultEvaluationsPerInput * problem.box.freeInputs().size();
  if (options.maxSeconds) problem.maxSeconds = positiveOption(*options.maxSeconds, "--max-seconds");
  problem.seed = options.seed ? countOption(*options.seed, "--seed", 0, UINT64_MAX) : 1;
  problem.model = studyModelFrom(options.model);
  problem.draws.seed = problem.seed;
  problem.jobs =
      options.jobs ? unsigned(countOption(*options.jobs, "--jobs", 1, 4096)) : availableCores();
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
    if (*axis == TradeOffAxis::Yield && !problem.draws.any()) {
      throw InputError("--front yield needs tolerances: give one or more of --tol-D ... --tol-G");
    }
    if (options.maximize || options.minimize) {
      throw InputError(
          "--front: the front is of the most power P; leave out --maximize and "
          "--minimize");
    }
    plan.front = front;
  }
  if (options.plotFile) {
    plan.plotFormat = plotFormatFor("--plot", *options.plotFile);
  }
  return plan;
}

}  // namespace hene
