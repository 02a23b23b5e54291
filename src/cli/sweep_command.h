#pragma once
// `hene sweep`: many designs at once, as a table and, on request, a plot.

#include "cli/command.h"
#include "sweep/sweep_options.h"

namespace hene {

namespace sweep_status {
inline constexpr int done = 0;
inline constexpr int outputFailed = 1;  // the table could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the table is written, the plot is not
}  // namespace sweep_status

// Runs the sweep that was asked for. The table goes to streams.out unless
// --out names a file; messages and the progress bar go to streams.err (the bar
// only when errIsTerminal). Inputs that make no sweep (a malformed range, too
// many designs, ...) are told before anything runs, with status badInput.
int runSweepCommand(const SweepOptions& options, const CommandStreams& streams);

}  // namespace hene
