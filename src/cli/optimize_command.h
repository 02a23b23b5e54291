#pragma once
// `hene optimize`: the best design within a box of inputs, under constraints.

#include <string>

#include "cli/command.h"
#include "optimize/optimize_options.h"

namespace hene {

namespace optimize_status {
inline constexpr int found = 0;
inline constexpr int outputFailed = 1;  // the result or the trace could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the result is written, the plot is not
inline constexpr int noFeasible = 4;    // no design in the box met the constraints
}  // namespace optimize_status

// The row of the best design goes to standard output unless --out names a
// file; the summary, messages and the progress line go to standard error (the
// line only when it is a terminal).
int runOptimizeCommand(const OptimizeOptions& options, const CommandStreams& streams);

// The usage lines, and the text under the options in --help.
std::string optimizeSynopsis();
std::string optimizeHelpFooter();

}  // namespace hene
