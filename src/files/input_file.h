#pragma once
// Opening a file the user names for reading (a keystroke script, a designs
// file), checked before any work: a directory, a missing or an unreadable
// file is a mistake told with the system's reason.

#include <string>

namespace hene {

// "-" is standard input, which is not opened again. Returns the descriptor,
// or -1 with `reason` set to the system's words ("Is a directory",
// "Permission denied").
int openInputFile(const std::string& path, std::string& reason);

}  // namespace hene
