#pragma once
// `hene sweep`: many designs at once, as a table and, on request, a plot.

#include <ostream>
#include <string_view>
#include <vector>

namespace hene {

namespace sweep_status {
inline constexpr int done = 0;
inline constexpr int outputFailed = 1;  // the table could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the table is written, the plot is not
}  // namespace sweep_status

// The arguments after the word sweep. The table goes to `out` unless --out
// names a file; messages and the progress bar go to `err` (the bar only when
// errIsTerminal).
int runSweepCommand(const std::vector<std::string_view>& arguments, std::ostream& out,
                    std::ostream& err, bool errIsTerminal);

// The number of cores this process may run on.
unsigned availableCores();

}  // namespace hene
