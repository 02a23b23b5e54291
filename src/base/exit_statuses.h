#pragma once
// Every exit status of hene, in two tables side by side: the program's (the
// dialogue and the command line itself) and the batch commands' (design,
// sweep, optimize, tolerance, merge-shards). 0, 2, 5 and 6 mean the same in
// both; 1, 3 and 4 mean one thing for the dialogue and another for a command.
// hene --help, hene COMMAND --help, the man page and the README tell them.

namespace hene {

namespace exit_status {
inline constexpr int finished = 0;
inline constexpr int fault = 1;  // a fault report ended the dialogue
inline constexpr int badCommandLine = 2;
inline constexpr int scriptEnded = 3;   // the keystroke script ended while the dialogue waited
inline constexpr int noTerminal = 4;    // no terminal with cursor addressing to draw on
inline constexpr int outputFailed = 5;  // standard output could not be written
inline constexpr int internalError = 6;
}  // namespace exit_status

namespace batch_status {
inline constexpr int done = 0;          // for design and sweep whatever the verdicts
inline constexpr int outputFailed = 1;  // an output could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the rest is written, the plot is not
inline constexpr int noFeasible = 4;    // optimize: no design in the box met the constraints
}  // namespace batch_status

}  // namespace hene
