#pragma once
// Runs gnuplot as a child process on a generated script and data file, kept
// in a fresh temporary directory that is removed afterwards.

#include <functional>
#include <string>

namespace hene {

struct GnuplotOutcome {
  bool ok = false;
  bool missing = false;  // gnuplot is not installed (not found on PATH)
  std::string message;   // what went wrong, for the user
};

// script(dataPath) gives the script text for the data written at dataPath.
// gnuplot's own messages go to standard error as they come.
GnuplotOutcome runGnuplot(const std::function<std::string(const std::string& dataPath)>& script,
                          const std::string& data, const std::string& program = "gnuplot");

}  // namespace hene
