#pragma once
// What the tests of a subcommand share: the command run from its command line
// on, with its streams kept (one command, or any by its name), and a set of
// options with some given anew.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/design_cli.h"
#include "cli/merge_shards_cli.h"
#include "cli/optimize_cli.h"
#include "cli/sweep_cli.h"
#include "cli/tolerance_cli.h"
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

// `hene WORDS` run in this process, the first word naming the command: for
// the tests of what a command reads, where neither the shell nor the process
// boundary is under test.
inline Outcome runHeneInProcess(std::vector<std::string> words) {
  const std::pair<const char*, void (*)(CLI::App&, CommandRun&)> commands[] = {
      {"design", addDesignCommand},
      {"sweep", addSweepCommand},
      {"optimize", addOptimizeCommand},
      {"tolerance", addToleranceCommand},
      {"merge-shards", addMergeShardsCommand}};
  if (!words.empty()) {
    for (const auto& [name, add] : commands) {
      if (words.front() == name) {
        return runCommand(add, name, std::vector<std::string>(words.begin() + 1, words.end()));
      }
    }
  }
  ADD_FAILURE() << "no command " << (words.empty() ? std::string() : words.front());
  return {};
}

// The same, the words given in one string split at blanks.
inline Outcome runHeneInProcess(const std::string& words) {
  std::istringstream split(words);
  std::vector<std::string> each;
  for (std::string word; split >> word;) each.push_back(word);
  return runHeneInProcess(std::move(each));
}

// The same in `directory` as the working one, for the files a command names
// as given: the working directory is the process's, so it is given back after.
inline Outcome runHeneInProcess(const std::filesystem::path& directory, const std::string& words) {
  struct Working {
    std::filesystem::path was = std::filesystem::current_path();
    ~Working() { std::filesystem::current_path(was); }
  } working;
  std::filesystem::current_path(directory);
  return runHeneInProcess(words);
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
