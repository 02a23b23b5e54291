#pragma once
// What `hene optimize` was asked, as typed, and the problem it makes of it.

#include <array>
#include <optional>
#include <string>

#include "batch/plot_format.h"
#include "optimize/optimizer.h"

namespace hene {

struct OptimizeOptions {
  std::array<std::optional<std::string>, kInputCount> inputs;  // --D ... --G
  std::optional<std::string> maximize, regime, maxModes, maxVoltage, maxPump;
  std::optional<std::string> maxEvals, seed, jobs;
  std::optional<std::string> outFile, traceFile, plotFile;
  bool unitsHeader = false;  // --header units: P[mW]
};

inline constexpr std::uint64_t kDefaultEvaluations = 2000;
inline constexpr std::uint64_t kMostEvaluations = 1'000'000;

struct OptimizePlan {
  OptimizeProblem problem;
  std::optional<PlotFormat> plotFormat;
};

// Checks everything before any work: throws InputError with the message
// for the user on a missing input, a malformed value or box, an empty box,
// no free input, an unknown objective or regime, a limit that is no positive
// number, or a --plot name without .svg or .png.
OptimizePlan makeOptimizePlan(const OptimizeOptions& options);

// A whole number within lo..hi for an option; throws InputError.
std::uint64_t countOption(const std::string& text, const std::string& option, std::uint64_t lo,
                          std::uint64_t hi);
// A number above 0 for an option; throws InputError.
double positiveOption(const std::string& text, const std::string& option);

}  // namespace hene
