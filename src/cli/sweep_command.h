#pragma once
// `hene sweep`: many designs at once, as a table and, on request, a plot.

#include "cli/command.h"
#include "sweep/sweep_options.h"

namespace hene {

// Runs the sweep that was asked for. The table goes to streams.out unless
// --out names a file; messages and the progress bar go to streams.err (the bar
// only when errIsTerminal). Inputs that make no sweep (a malformed range, too
// many designs, ...) are told before anything runs, with batch_status::badInput
// (base/exit_statuses.h).
int runSweepCommand(const SweepOptions& options, const CommandStreams& streams);

}  // namespace hene
