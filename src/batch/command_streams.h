#pragma once
// Where a command writes: its output, its messages, and whether a progress
// display on the messages would be seen.

#include <ostream>

namespace hene {

struct CommandStreams {
  std::ostream& out;   // the command's output (standard output)
  std::ostream& err;   // messages (standard error)
  bool errIsTerminal;  // whether a progress display on err would be seen
  // Whether out is that same terminal, where rows would cut into the display.
  bool outIsErrTerminal = false;
};

}  // namespace hene
