// Runs every golden dialogue through the real binary in scripted mode and
// compares the frames, the exit status and the printer bytes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The place number of a fault report is the program's own.
std::string maskFaultPlace(const std::string& frames) {
  static const std::regex place("(в pgm-ctr:) *-?[0-9]+");
  return std::regex_replace(frames, place, "$1 N");
}

std::vector<std::string> goldenNames() {
  std::vector<std::string> names;
  const fs::path dir = HENE_GOLDEN_DIR;
  if (!fs::is_directory(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".keys") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenDialogue : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenDialogue, MatchesFramesStatusAndPrinterBytes) {
  const fs::path dir = HENE_GOLDEN_DIR;
  const std::string name = GetParam();
  const fs::path work =
      fs::temp_directory_path() / ("hene-golden-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path printed = work / "report.prn";
  const fs::path frames = work / "frames.txt";
  const std::string command =
      "cd '" + work.string() + "' && timeout 60 '" + std::string(HENE_BINARY) + "' --script '" +
      (dir / (name + ".keys")).string() + "' --printer '" + printed.string() +
      "' --printer-encoding cp866 > '" + frames.string() + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const int expectedCode = std::stoi(readFile(dir / (name + ".code")));
  EXPECT_EQ(WEXITSTATUS(status), expectedCode);
  const std::string expected = maskFaultPlace(readFile(dir / (name + ".frames")));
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
  const fs::path expectedReport = dir / (name + ".prn");
  if (fs::exists(expectedReport)) {
    ASSERT_TRUE(fs::exists(printed)) << name << ": no report was printed";
    EXPECT_EQ(readFile(printed), readFile(expectedReport)) << name << ": printer bytes differ";
  }
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(All, GoldenDialogue, ::testing::ValuesIn(goldenNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenDialogue);

}  // namespace
