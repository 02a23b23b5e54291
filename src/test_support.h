#pragma once
// What every test shares: a console on a scripted terminal and a memory
// printer, the frames that terminal wrote, whole rows as the user reads them,
// the fault a piece of code ends with, a file read whole, a scratch directory,
// and the program itself run as a user runs it. The unit tests beside their
// sources and the whole-program tests in tests/ include it alike; a fixture of
// one stage or one command stays beside it (power/power_test_support.h,
// cli/command_test_support.h, design/design_test_support.h).

#include <stdlib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/cp866.h"
#include "base/fault.h"
#include "console/console.h"
#include "console/memory_printer_port.h"
#include "console/scripted_terminal.h"

namespace hene {

// What a test asks of the console or the checked arithmetic itself raises its
// faults at no place of the program.
inline constexpr Place testPlace{0};

}  // namespace hene

namespace hene::testing {

// One frame of the scripted mode: rows 1..24 at [0..23], trailing blanks removed.
using Frame = std::vector<std::string>;

// Every frame of a scripted terminal's output, in order.
inline std::vector<Frame> parseFrames(const std::string& output) {
  std::vector<Frame> frames;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("=== screen ", 0) == 0) {
      frames.emplace_back();
    } else if (!frames.empty()) {
      frames.back().push_back(line);
    }
  }
  return frames;
}

// Columns first..last of a row's text, blanks where the text has ended.
inline std::string cells(std::string_view rowText, int first, int last) {
  const std::u32string text = decodeUtf8(rowText);
  std::u32string cut;
  for (int column = first; column <= last; ++column)
    cut += column <= static_cast<int>(text.size()) ? text[column - 1] : U' ';
  return encodeUtf8(cut);
}

// A console on a scripted terminal: typed keys in, a frame out at every wait
// for a line, printer bytes kept.
struct ConsoleRig {
  explicit ConsoleRig(std::string typed = "") : keys(std::move(typed)) {}

  // Replaces the keys still to be read.
  void type(const std::string& typed) {
    keys.clear();
    keys.str(typed);
  }
  std::vector<Frame> frames() const { return parseFrames(output.str()); }
  Frame lastFrame() const {
    const std::vector<Frame> all = frames();
    return all.empty() ? Frame() : all.back();
  }
  // A row of the screen as it stands now, trailing blanks removed.
  std::string row(int r) const { return console.screen().rowText(r); }
  // Columns first..last of a row of the last frame.
  std::string cells(int row, int first, int last) const {
    const Frame frame = lastFrame();
    return testing::cells(row <= static_cast<int>(frame.size()) ? frame[row - 1] : "", first, last);
  }

  std::istringstream keys;
  std::ostringstream output;
  ScriptedTerminal terminal{keys, output};
  MemoryPrinterPort printer;
  Console console{terminal, printer};
};

// A whole row as the user sees it, trailing blanks left out.
struct ShownRow {
  int row;
  std::string text;
};
using Rows = std::vector<ShownRow>;

// Whether each listed row (1..24) reads exactly as given; a failure lists every
// row that differs.
inline ::testing::AssertionResult showsRows(const Frame& frame, const Rows& rows) {
  std::ostringstream differences;
  for (const ShownRow& expected : rows) {
    const std::string shown = expected.row >= 1 && expected.row <= static_cast<int>(frame.size())
                                  ? frame[expected.row - 1]
                                  : "<no such row>";
    if (shown != expected.text) {
      differences << "\nrow " << expected.row << "\n  expected: \"" << expected.text
                  << "\"\n  shown:    \"" << shown << "\"";
    }
  }
  if (differences.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences.str();
}

// The same for the screen as it stands now.
inline ::testing::AssertionResult showsRows(const Screen& screen, const Rows& rows) {
  Frame frame;
  for (int r = 1; r <= Screen::textRows; ++r) frame.push_back(screen.rowText(r));
  return showsRows(frame, rows);
}

// The number of the fault a piece of code ends with, or 0 when it ends normally.
template <typename Code>
int faultOf(Code&& code) {
  const std::optional<Fault> fault = catchFault(code);
  return fault ? fault->number : 0;
}

// A file's bytes; a file that cannot be read fails the test, naming its path.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path.string();
    return "";
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder besides errors.txt (where shell lines keep their
// standard error), one a line, in order.
inline std::string listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name != "errors.txt") names.insert(name);
  }
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// A fresh directory named for what it serves, removed with everything in it
// when it goes out of scope.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& name) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("hene-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
    }
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The exit status of a shell command line, -1 when a signal ended it.
inline int shellStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether gnuplot can be run: a test of the plots fails without it.
inline ::testing::AssertionResult gnuplotInstalled() {
  if (shellStatus("command -v gnuplot > /dev/null 2>&1") == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "gnuplot is needed (scripts/install-deps.sh installs it)";
}

// What a run of the program, or of one of its commands, ended with.
struct Outcome {
  int status;  // -1: ended by a signal
  std::string out, err;
};

// `hene ARGUMENTS` (shell words), for 120 s at most; standard output goes to
// `output` where one is named (then `out` is empty).
inline Outcome runHene(const std::string& arguments, const std::string& output = {}) {
  const ScratchDirectory streams("program");
  const std::string out = (streams / "out").string(), err = (streams / "err").string();
  const int status = shellStatus("timeout 120 '" + std::string(HENE_BINARY) + "' " + arguments +
                                 " > '" + (output.empty() ? out : output) + "' 2> '" + err + "'");
  return {status, output.empty() ? readFile(out) : std::string(), readFile(err)};
}

// A fresh directory for each test, named for its test suite, removed after it,
// with shell lines run in it.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_THROW(
        scratch_.emplace(::testing::UnitTest::GetInstance()->current_test_suite()->name()));
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  // Runs a shell line in the directory, `hene` standing for the program, with
  // standard error in errors.txt; returns the exit status (-1 for a signal).
  int run(const std::string& line) const {
    return shellStatus("cd '" + dir_.string() + "' && hene() { '" HENE_BINARY "' \"$@\"; } && { " +
                       line + "; } 2> errors.txt");
  }
  std::string errors() const { return readFile(dir_ / "errors.txt"); }

  std::filesystem::path dir_;

 private:
  std::optional<ScratchDirectory> scratch_;
};

}  // namespace hene::testing
