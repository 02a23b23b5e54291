#pragma once
// What the tests of a subcommand share: the command run from its command line
// on, with its streams kept, and a set of options with some given anew.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "test_support.h"

namespace hene::testing {

// `hene NAME ARGUMENTS` with the subcommand `addCommand` adds, from the
// command line on; standard error is no terminal.
inline Outcome runCommand(void (*addCommand)(CLI::App&, CommandRun&), const char* name,
                          std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), name);
  CLI::App program("", "hene");
  CommandRun chosen;
  addCommand(program, chosen);
  std::ostringstream out, err;
  const CommandStreams streams{out, err, false};
  std::optional<int> status = parseCommandLine(program, arguments, streams);
  if (!status) status = chosen(streams);
  return {*status, out.str(), err.str()};
}

// `arguments` (option, value pairs) with each pair of `more` given anew in
// place of the same option, or added after them.
inline std::vector<std::string> withOptions(std::vector<std::string> arguments,
                                            const std::vector<std::string>& more) {
  for (std::size_t i = 0; i + 1 < more.size(); i += 2) {
    const auto held = std::find(arguments.begin(), arguments.end(), more[i]);
    if (held != arguments.end()) {
      held[1] = more[i + 1];
    } else {
      arguments.insert(arguments.end(), {more[i], more[i + 1]});
    }
  }
  return arguments;
}

}  // namespace hene::testing
