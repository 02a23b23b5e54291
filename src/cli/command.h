#pragma once
// A command of the program (hene sweep, ...): what it writes to, and how it runs.

#include <functional>

#include "batch/command_streams.h"

namespace hene {

// Runs a command whose arguments have been read; returns its exit status.
using CommandRun = std::function<int(const CommandStreams&)>;

}  // namespace hene
