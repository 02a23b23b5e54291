// The place numbers of the fault report: every file that raises faults has its
// own number, every operation its own label in the file, the README's table
// lists the numbers, and a reported number leads back to its statement.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "dialogue/program.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = HENE_SOURCE_DIR;

using hene::testing::readFile;

// The code of a source file without its line comments (which show examples).
std::string withoutComments(const std::string& text) {
  static const std::regex comment("//[^\n]*");
  return std::regex_replace(text, comment, "");
}

bool isProgramSource(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string extension = path.extension().string();
  if (extension != ".cpp" && extension != ".h") return false;
  return name.find("_test") == std::string::npos && name.find("_benchmark") == std::string::npos &&
         name.find("test_") == std::string::npos;
}

// File number of every program source that declares one, by path from the
// repository root; every rule broken is reported on the way.
std::map<std::string, int> declaredFileNumbers() {
  static const std::regex declaration(R"(constexpr\s+FaultPlaces\s+place\{(\d+)\})");
  static const std::regex label(R"(\bplace\((\d+)\))");
  static const std::regex bareConstruction(R"(\bPlace\{)");
  std::map<std::string, int> numbers;
  std::map<int, std::string> owners;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    if (!entry.is_regular_file() || !isProgramSource(entry.path())) continue;
    const std::string name = fs::relative(entry.path(), kSource).string();
    const std::string code = withoutComments(readFile(entry.path()));

    auto declared = std::sregex_iterator(code.begin(), code.end(), declaration);
    const long declarations = std::distance(declared, std::sregex_iterator());
    EXPECT_LE(declarations, 1) << name << " declares more than one file number";
    if (declarations == 1) {
      const int number = std::stoi((*declared)[1]);
      numbers[name] = number;
      const auto [owner, fresh] = owners.emplace(number, name);
      EXPECT_TRUE(fresh) << name << " and " << owner->second << " share file number " << number;
    }

    std::set<int> labels;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), label);
         it != std::sregex_iterator(); ++it) {
      const int value = std::stoi((*it)[1]);
      EXPECT_TRUE(labels.insert(value).second) << name << " uses place(" << value << ") twice";
    }
    EXPECT_TRUE(labels.empty() || declarations == 1) << name << " labels places but has no number";
    if (name != "src/base/fault.h") {
      EXPECT_FALSE(std::regex_search(code, bareConstruction))
          << name << " makes a Place of its own instead of labelling it";
    }
  }
  return numbers;
}

TEST(FaultPlaces, EveryFileHasItsOwnNumberAndEveryOperationItsOwnLabel) {
  const std::map<std::string, int> numbers = declaredFileNumbers();
  // The stages' arithmetic at least: an empty result would mean the scan broke.
  EXPECT_GT(numbers.size(), 10u);
}

TEST(FaultPlaces, TheReadmeListsEveryFileNumber) {
  static const std::regex row(R"(\|\s*(\d+)\s*\|\s*(src/\S+)\s*\|)");
  const std::string readme = readFile(kSource / "README.md");
  std::map<std::string, int> listed;
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row);
       it != std::sregex_iterator(); ++it) {
    listed[(*it)[2]] = std::stoi((*it)[1]);
  }
  EXPECT_EQ(listed, declaredFileNumbers());
}

// A bore diameter of 0: the report's number leads to the division in the
// start point of the discharge search.
TEST(FaultPlaces, AReportedPlaceLeadsBackToItsStatement) {
  hene::testing::ConsoleRig rig("\n0\n");
  hene::DesignState state;
  ASSERT_EQ(hene::runProgram(rig.terminal, rig.printer, state), hene::RunOutcome::Fault);
  std::smatch report;
  const std::string shown = rig.output.str();
  ASSERT_TRUE(std::regex_search(shown, report, std::regex("Ошибка 11 в pgm-ctr: ([0-9]+)")))
      << shown;
  const int place = std::stoi(report[1]);
  const int file = place / 10000;
  const int label = place % 10000;

  std::string path;
  for (const auto& [name, number] : declaredFileNumbers()) {
    if (number == file) path = name;
  }
  ASSERT_EQ(path, "src/discharge/discharge_search.cpp") << place;
  const std::string code = readFile(kSource / path);
  const std::string labelText = "place(" + std::to_string(label) + ")";
  const std::size_t at = code.find(labelText);
  ASSERT_NE(at, std::string::npos) << labelText;
  const std::size_t lineStart = code.rfind('\n', at) + 1;
  EXPECT_NE(code.substr(lineStart, at - lineStart).find("divide(0.35, D"), std::string::npos)
      << code.substr(lineStart, at - lineStart);
}

}  // namespace
