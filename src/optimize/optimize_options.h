#pragma once
// What `hene optimize` was asked, as typed, and the problem it makes of it.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "batch/study_option.h"
#include "optimize/optimizer.h"
#include "optimize/trade_off.h"
#include "plot/plot_format.h"

namespace hene {

struct OptimizeOptions {
  std::array<std::optional<std::string>, kInputCount> inputs;  // --D ... --G
  std::optional<std::string> maximize, minimize, regime, maxModes, maxVoltage, maxPump;
  std::optional<std::string> minPower, minYield, minClearance, minMargin;
  std::array<std::optional<std::string>, kInputCount> tolerances;  // --tol-D ... --tol-G
  std::optional<std::string> samples;
  bool normal = false;
  std::optional<std::string> front, frontPoints;
  std::optional<std::string> maxEvals, maxSeconds, seed, jobs;
  std::optional<std::string> model;  // --model physical|converged|dialogue
  std::optional<std::string> outFile, traceFile, plotFile;
  bool unitsHeader = false;  // --header units: P[mW]
};

// Every option after --D ... --G, in the order of the help.
std::span<const StudyOption<OptimizeOptions>> optimizeOptionTable();

// The usage lines, at the top of the help and under a mistake.
std::string optimizeSynopsis();

// Designs evaluated by default, for each free input. On the benchmark's
// boxes of the converged model, 4000 left the ridge and the six inputs at 9
// seeds of 10 within 0.5 % of the best known, 10000 the ridge still; 12000
// takes every box to 10 of 10, at about three times the time.
inline constexpr std::uint64_t kDefaultEvaluationsPerInput = 12000;
inline constexpr std::uint64_t kMostEvaluations = 1'000'000;
// Tolerance samples of each candidate, when the goal or a limit needs them.
inline constexpr std::uint64_t kDefaultCandidateSamples = 200;
inline constexpr std::uint64_t kMostCandidateSamples = 100'000;
inline constexpr std::uint64_t kDefaultFrontPoints = 12;

struct OptimizePlan {
  OptimizeProblem problem;
  std::optional<TradeOff> front;  // --front: a series of searches instead of one
  std::optional<PlotFormat> plotFormat;
};

// Checks everything before any work: throws InputError with the message
// for the user on a missing input, a malformed value or box, an empty box,
// no free input, an unknown objective or regime, a limit that is no positive
// number, a goal or limit that needs tolerances without any, or a --plot
// name without .svg or .png.
OptimizePlan makeOptimizePlan(const OptimizeOptions& options);

}  // namespace hene
