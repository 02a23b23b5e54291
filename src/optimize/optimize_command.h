#pragma once
// `hene optimize`: the best design within a box of inputs, under constraints.

#include <ostream>
#include <string>

#include "optimize/optimize_options.h"

namespace hene {

namespace optimize_status {
inline constexpr int found = 0;
inline constexpr int outputFailed = 1;  // the result or the trace could not be written
inline constexpr int badInput = 2;      // nothing was run
inline constexpr int plotFailed = 3;    // the result is written, the plot is not
inline constexpr int noFeasible = 5;    // no design in the box met the constraints
}  // namespace optimize_status

// The row of the best design goes to `out` unless --out names a file; the
// summary, messages and the progress line go to `err` (the line only when
// errIsTerminal).
int runOptimizeCommand(const OptimizeOptions& options, std::ostream& out, std::ostream& err,
                       bool errIsTerminal);

// The usage lines, and the text under the options in --help.
std::string optimizeSynopsis();
std::string optimizeHelpFooter();

// The sweep's CSV header and row with further cells: `extraHeader` is
// ",name,...", `extraCells` ",value,...".
std::string csvHeaderWith(const std::string& extraHeader);
void appendCsvRowWith(std::string& out, const DesignResult& result, const std::string& extraCells);

}  // namespace hene
