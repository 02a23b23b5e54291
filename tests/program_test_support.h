#pragma once
// What the tests of the whole program share: the program run with its
// standard output and error kept, and a fresh directory for each test with
// shell lines run in it.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console_test_support.h"

namespace hene::testing {

struct ProgramOutcome {
  int status;  // -1: ended by a signal
  std::string out, err;
};

// `hene ARGUMENTS` (shell words), for 120 s at most; standard output goes to
// `output` where one is named (then `out` is empty).
inline ProgramOutcome runProgram(const std::string& arguments, const std::string& output = {}) {
  namespace fs = std::filesystem;
  static std::atomic<int> runs = 0;
  const fs::path dir = fs::temp_directory_path();
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++runs);
  const fs::path out = dir / ("hene-program-out-" + tag), err = dir / ("hene-program-err-" + tag);
  const std::string command = "timeout 120 '" + std::string(HENE_BINARY) + "' " + arguments +
                              " > '" + (output.empty() ? out.string() : output) + "' 2> '" +
                              err.string() + "'";
  const int status = std::system(command.c_str());
  ProgramOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         output.empty() ? readFile(out) : std::string(), readFile(err)};
  fs::remove(out);
  fs::remove(err);
  return outcome;
}

// A fresh directory for each test, with shell lines run in it.
class ProgramWorkDirectory : public ScratchDirectoryTest {
 protected:
  // Runs a shell line in the work directory, `hene` standing for the program,
  // with standard error in errors.txt; returns the exit status (-1 for a signal).
  int run(const std::string& line) const {
    const std::string command = "cd '" + dir_.string() +
                                "' && hene() { '" HENE_BINARY "' \"$@\"; } && { " + line +
                                "; } 2> errors.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string errors() const { return readFile(dir_ / "errors.txt"); }
};

}  // namespace hene::testing
