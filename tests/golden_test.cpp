// Runs every golden dialogue through the real binary in scripted mode and
// compares the frames, the exit status and the printer bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using hene::testing::readFile;

// Each golden NAME is a set of files in one folder: its keys are replayed by the program in a
// scratch directory, and what comes out is held against the recorded frames, exit status and
// printer report. The folder listing feeds both the count test and the parameterised suite, so a
// new dialogue joins by its files alone. Fault places are masked on both sides before the frames
// are compared, while printer bytes are compared raw.
const fs::path goldenDir = HENE_GOLDEN_DIR;

// The place number of a fault report is the program's own.
std::string maskFaultPlace(const std::string& frames) {
  // The spaces before the number are swallowed too, so "pgm-ctr:  70012" and "pgm-ctr: 5" both
  // become "pgm-ctr: N" and neither the value nor its padding can cause a difference.
  static const std::regex place("(в pgm-ctr:) *-?[0-9]+");
  return std::regex_replace(frames, place, "$1 N");
}

// Every NAME.keys of the folder; none when the folder is missing (the count
// test below then fails and names it).
std::vector<std::string> goldenNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(goldenDir, error)) {
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the cases stable between machines.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(GoldenDialogues, AllThirtyEightAreFound) {
  EXPECT_GE(goldenNames().size(), 38u) << "golden dialogues (NAME.keys) in " << goldenDir.string();
}

class GoldenDialogue : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDialogue, MatchesFramesStatusAndPrinterBytes) {
  const std::string name = GetParam();
  const std::string code = readFile(goldenDir / (name + ".code"));
  // std::stoi below would throw on an empty text, so the case ends here with the name of the file
  // instead.
  ASSERT_FALSE(code.empty()) << "no exit status in " << (goldenDir / (name + ".code")).string();
  const std::string expectedFrames = readFile(goldenDir / (name + ".frames"));
  ASSERT_FALSE(expectedFrames.empty())
      << "no frames in " << (goldenDir / (name + ".frames")).string();

  const hene::testing::ScratchDirectory work("golden-" + name);
  const fs::path printed = work / "report.prn";
  const fs::path frames = work / "frames.txt";
  // The cd comes first, so every path in the command must be absolute, and none may hold a single
  // quote. A program that hangs is ended after 60 seconds, and timeout's own status 124 then shows
  // up in the status comparison.
  const int status = hene::testing::shellStatus(
      "cd '" + work.path().string() + "' && timeout 60 '" + std::string(HENE_BINARY) +
      "' --script '" + (goldenDir / (name + ".keys")).string() + "' --printer '" +
      printed.string() + "' --printer-encoding cp866 > '" + frames.string() + "' 2>/dev/null");
  ASSERT_NE(status, -1);
  EXPECT_EQ(status, std::stoi(code));
  const std::string expected = maskFaultPlace(expectedFrames);
  const std::string actual = maskFaultPlace(readFile(frames));
  if (expected != actual) {
    // Point at the first frame that differs rather than dumping both dialogues.
    std::istringstream want(expected), got(actual);
    std::string wantLine, gotLine, header;
    int line = 0;
    while (true) {
      const bool moreWant = static_cast<bool>(std::getline(want, wantLine));
      const bool moreGot = static_cast<bool>(std::getline(got, gotLine));
      ++line;
      if (moreWant && wantLine.rfind("=== screen", 0) == 0) header = wantLine;
      if (!moreWant && !moreGot) break;
      if (!moreWant || !moreGot || wantLine != gotLine) {
        ADD_FAILURE() << name << ": first difference at line " << line << " (" << header << ")\n"
                      << "expected: " << (moreWant ? wantLine : "<end>") << "\n"
                      << "actual:   " << (moreGot ? gotLine : "<end>");
        break;
      }
    }
  }
  // The .prn file is optional, and its absence is an expectation too: the run must then leave no
  // report at all.
  const fs::path expectedReport = goldenDir / (name + ".prn");
  if (fs::exists(expectedReport)) {
    ASSERT_TRUE(fs::exists(printed)) << name << ": no report was printed";
    EXPECT_EQ(readFile(printed), readFile(expectedReport)) << name << ": printer bytes differ";
  } else {
    EXPECT_FALSE(fs::exists(printed)) << name << ": a report was printed, none was expected";
  }
}

INSTANTIATE_TEST_SUITE_P(All, GoldenDialogue, ::testing::ValuesIn(goldenNames()),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores here, so "a-b"
                           // becomes "a_b"; names must stay distinct after that change.
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
