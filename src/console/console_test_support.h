#pragma once
// What the tests share: a console on a scripted terminal and a memory printer,
// the frames that terminal wrote, whole rows as the user reads them, the fault
// a piece of code ends with, a file read whole, and a scratch directory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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

// A fresh directory for each test, named for its test suite, removed after it.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("hene-" + suite + "-XXXXXX")).string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

}  // namespace hene::testing
