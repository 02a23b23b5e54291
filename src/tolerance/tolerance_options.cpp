#include "tolerance/tolerance_options.h"

#include "base/input_error.h"
#include "batch/available_cores.h"
#include "batch/plot_format.h"
#include "batch/sweep_values.h"
#include "optimize/optimize_options.h"

namespace hene {

ToleranceProblem makeToleranceProblem(const ToleranceOptions& options) {
  ToleranceProblem problem;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string name(kInputNames[std::size_t(input)]);
    const auto& text = options.inputs[std::size_t(input)];
    if (!text) throw InputError("no --" + name + ": every input of the design needs a value");
    if (text->find(':') != std::string::npos) {
      throw InputError("option --" + name +
                       ": the design takes one value, not a box (tolerances go in --tol-" + name +
                       ")");
    }
    problem.nominal[input] = typedValue(*text, "option --" + name);
    const auto& tolerance = options.tolerances[std::size_t(input)];
    if (tolerance)
      problem.tolerances[std::size_t(input)] = parseTolerance(*tolerance, "--tol-" + name);
  }
  problem.samples = options.samples ? countOption(*options.samples, "--samples", 1, kMostSamples)
                                    : kDefaultSamples;
  problem.normal = options.normal;
  if (options.minClearance) {
    problem.minClearance = nonNegativeOption(*options.minClearance, "--min-clearance");
  }
  problem.seed = options.seed ? countOption(*options.seed, "--seed", 0, UINT64_MAX) : 1;
  problem.jobs =
      options.jobs ? unsigned(countOption(*options.jobs, "--jobs", 1, 4096)) : availableCores();
  if (options.plotFile && !plotFormatOf(*options.plotFile)) {
    throw InputError("--plot " + *options.plotFile + ": the file must end in .svg or .png");
  }
  return problem;
}

}  // namespace hene
