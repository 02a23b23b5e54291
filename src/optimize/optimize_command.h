#pragma once
// `hene optimize`: the best design within a box of inputs, under constraints.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/replacing_file.h"
#include "frame/command.h"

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

// The sweep's CSV header and row with further cells: `extraHeader` is
// ",name,...", `extraCells` ",value,...".
std::string csvHeaderWith(const std::string& extraHeader);
void appendCsvRowWith(std::string& out, const DesignResult& result, const std::string& extraCells);

// An output option and the file it names, if given.
using NamedOutput = std::pair<std::string, const std::optional<std::string>*>;
// Throws SweepInputError when two outputs name one file: only one would be left.
void checkOutputPaths(const std::vector<NamedOutput>& outputs);
// Makes the temporary file of an output, if given, before any work; throws
// SweepInputError with the reason when it cannot be made.
void openOutput(std::optional<ReplacingFile>& file, const std::optional<std::string>& path);

}  // namespace hene
