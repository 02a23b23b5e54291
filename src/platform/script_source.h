#pragma once
// The keystroke script of scripted mode, checked before the title appears: a
// directory, a missing or an unreadable file is a mistake on the command line.

#include <string>

namespace hene {

// Opens the script for reading ("-" is standard input, which is not opened
// again). Returns the descriptor, or -1 with `reason` set to the system's
// words ("Is a directory", "Permission denied").
int openScript(const std::string& path, std::string& reason);

}  // namespace hene
