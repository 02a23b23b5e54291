#pragma once
// `hene tolerance`: how one design fares when its parts come out within
// tolerances.

#include <string>

#include "cli/command.h"
#include "tolerance/tolerance_options.h"

namespace hene {

// The report goes to standard output; --out gets every sample as a row;
// messages and the progress line go to standard error (the line only when it
// is a terminal).
int runToleranceCommand(const ToleranceOptions& options, const CommandStreams& streams);

// The text under the options in --help (the usage lines are beside the
// options, tolerance/tolerance_options.h).
std::string toleranceHelpFooter();

}  // namespace hene
