#pragma once
// `hene optimize`: the best design within a box of inputs, under constraints.

#include <string>

#include "cli/command.h"
#include "optimize/optimize_options.h"

namespace hene {

// The row of the best design goes to standard output unless --out names a
// file; the summary, messages and the progress line go to standard error (the
// line only when it is a terminal).
int runOptimizeCommand(const OptimizeOptions& options, const CommandStreams& streams);

// The text under the options in --help (the usage lines are beside the
// options, optimize/optimize_options.h).
std::string optimizeHelpFooter();

}  // namespace hene
