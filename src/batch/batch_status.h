#pragma once
// The exit statuses of the batch commands (design, sweep, optimize,
// tolerance). 5 and 6, a help text that could not be written and an internal
// failure, are the program's own.

namespace hene::batch_status {

inline constexpr int done = 0;          // for design and sweep whatever the verdicts
inline constexpr int outputFailed = 1;  // an output could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the rest is written, the plot is not
inline constexpr int noFeasible = 4;    // optimize: no design in the box met the constraints

}  // namespace hene::batch_status
