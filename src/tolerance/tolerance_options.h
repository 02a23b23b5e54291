#pragma once
// What `hene tolerance` (or hene.tolerance) was asked, as typed, and the study it makes of it.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "batch/study_option.h"
#include "tolerance/tolerance_study.h"

namespace hene {

struct ToleranceOptions {
  std::array<std::optional<std::string>, kInputCount> inputs;      // --D ... --G
  std::array<std::optional<std::string>, kInputCount> tolerances;  // --tol-D ... --tol-G
  std::optional<std::string> samples, seed, jobs, minClearance;
  std::optional<std::string> model;  // --model physical|converged|dialogue
  bool normal = false;
  std::optional<std::string> outFile, plotFile;
  std::optional<std::string> sheetFile;  // the nominal design's sheet, the samples on it
  bool unitsHeader = false;              // --header units: P[mW]
};

// Every option after --D ... --G, in the order of the help.
std::span<const StudyOption<ToleranceOptions>> toleranceOptionTable();

// The usage lines, at the top of the help and under a mistake.
std::string toleranceSynopsis();

inline constexpr std::uint64_t kDefaultSamples = 1000;
inline constexpr std::uint64_t kMostSamples = 10'000'000;

// Checks everything before any work; throws InputError.
ToleranceProblem makeToleranceProblem(const ToleranceOptions& options);

}  // namespace hene
