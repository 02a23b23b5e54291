#pragma once
// Runs gnuplot as a child process on a generated script and data file, kept
// in a fresh temporary directory that is removed afterwards. gnuplot runs in
// that directory and is given only names of our own making there: no file
// name, column or value from the user ever becomes part of its script. The
// picture it draws is then copied into the output file.

#include <functional>
#include <string>

namespace hene {

class ReplacingFile;

struct GnuplotOutcome {
  bool ok = false;
  bool missing = false;  // gnuplot is not installed (not found on PATH)
  std::string message;   // what went wrong, for the user
};

// script(dataName, pictureName) gives the script text that reads the data
// from dataName and draws into pictureName. On success the picture is
// committed to `picture`. gnuplot's own messages go to standard error as they
// come.
GnuplotOutcome runGnuplot(const std::function<std::string(const std::string& dataName,
                                                          const std::string& pictureName)>& script,
                          const std::string& data, ReplacingFile& picture,
                          const std::string& program = "gnuplot");

}  // namespace hene
