#pragma once
// A command of the program (hene sweep, ...): what it writes to, and how it runs.

#include <functional>
#include <ostream>

namespace hene {

struct CommandStreams {
  std::ostream& out;   // the command's output (standard output)
  std::ostream& err;   // messages (standard error)
  bool errIsTerminal;  // whether a progress display on err would be seen
};

// Runs a command whose arguments have been read; returns its exit status.
using CommandRun = std::function<int(const CommandStreams&)>;

}  // namespace hene
