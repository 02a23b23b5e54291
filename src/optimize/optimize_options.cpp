#include "optimize/optimize_options.h"

#include <charconv>
#include <cmath>

#include "base/input_error.h"
#include "batch/available_cores.h"
#include "batch/sweep_values.h"

namespace hene {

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
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!isDecimalNumber(text) || error != std::errc() || end != text.data() + text.size() ||
      !(value > 0) || !std::isfinite(value)) {
    throw InputError("option " + option + ": " + quotedInput(text) + " is no number above 0");
  }
  return value;
}

OptimizePlan makeOptimizePlan(const OptimizeOptions& options) {
  OptimizePlan plan;
  OptimizeProblem& problem = plan.problem;
  std::array<InputRange, kInputCount> ranges;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string option = "--" + std::string(kInputNames[std::size_t(input)]);
    const auto& text = options.inputs[std::size_t(input)];
    if (!text) {
      throw InputError("no " + option + ": every input needs a value (held) or a box LO:HI (free)");
    }
    ranges[std::size_t(input)] = parseInputRange(*text, option);
  }
  problem.box = InputBox(ranges);
  if (problem.box.freeInputs().empty()) {
    throw InputError("every input is held at a value: give at least one a box LO:HI to search");
  }
  if (options.maximize) {
    const auto objective = objectiveNamed(*options.maximize);
    if (!objective) {
      throw InputError("option --maximize: " + quotedInput(*options.maximize) +
                       " is unknown; it takes P or efficiency");
    }
    problem.objective = *objective;
  }
  DesignConstraints& constraints = problem.constraints;
  if (options.regime) {
    const auto regime = regimeNamed(*options.regime);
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
  problem.maxEvaluations = options.maxEvals
                               ? countOption(*options.maxEvals, "--max-evals", 1, kMostEvaluations)
                               : kDefaultEvaluations;
  problem.seed = options.seed ? countOption(*options.seed, "--seed", 0, UINT64_MAX) : 1;
  problem.jobs =
      options.jobs ? unsigned(countOption(*options.jobs, "--jobs", 1, 4096)) : availableCores();
  if (options.plotFile) {
    plan.plotFormat = plotFormatOf(*options.plotFile);
    if (!plan.plotFormat) {
      throw InputError("--plot " + *options.plotFile + ": the file must end in .svg or .png");
    }
  }
  return plan;
}

}  // namespace hene
