// Every long option of every command is in its usage lines and in its section
// of the man page; the studies' Python keywords are their options' names.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "optimize/optimize_options.h"
#include "test_support.h"
#include "tolerance/tolerance_options.h"

namespace {

using hene::testing::runHene;

// Whether `text` names `option` whole: not as the start of a longer one (--L in --Lr).
bool names(const std::string& text, const std::string& option) {
  for (std::size_t at = text.find(option); at != std::string::npos;
       at = text.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    if (end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) ||
                                text[end] == '-' || text[end] == '_')) {
      return true;
    }
  }
  return false;
}

// The long options a help lists under "Options:", without --help.
std::set<std::string> optionsOf(const std::string& help) {
  std::set<std::string> options;
  const std::size_t begin = help.find("\nOptions:\n");
  const std::size_t end = help.find("\n\n", begin + 1);
  const std::string section = help.substr(begin, end - begin);
  static const std::regex row(R"(\n  (?:-\w,)?(--[A-Za-z0-9-]+))");
  for (std::sregex_iterator it(section.begin(), section.end(), row), last; it != last; ++it) {
    if ((*it)[1] != "--help") options.insert((*it)[1]);
  }
  return options;
}

// The usage lines, "[--tol-D T] ... [--tol-G T]" standing for every tolerance.
std::string usageOf(const std::string& help) {
  std::string usage = help.substr(0, help.find("\n\n"));
  const std::string elided = "[--tol-D T] ... [--tol-G T]";
  if (const std::size_t at = usage.find(elided); at != std::string::npos) {
    usage.replace(at, elided.size(), "--tol-D --tol-R1 --tol-R2 --tol-L --tol-Lr --tol-G");
  }
  return usage;
}

// A section of the man page (.SH NAME up to the next .SH), "\-" read as "-".
std::string manSection(const std::string& name) {
  std::string page = hene::testing::readFile(HENE_SOURCE_DIR "/doc/hene.1");
  for (std::size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) {
    page.erase(at, 1);
  }
  const std::size_t begin = page.find("\n.SH " + name + "\n");
  if (begin == std::string::npos) return {};
  return page.substr(begin, page.find("\n.SH ", begin + 1) - begin);
}

TEST(OptionDocuments, EveryLongOptionIsInTheUsageLinesAndTheManPage) {
  const std::pair<const char*, const char*> commands[] = {
      {"", "OPTIONS"},           {"design ", "DESIGN"},       {"sweep ", "SWEEP"},
      {"optimize ", "OPTIMIZE"}, {"tolerance ", "TOLERANCE"}, {"merge-shards ", "MERGE-SHARDS"}};
  for (const auto& [command, section] : commands) {
    const hene::testing::Outcome help = runHene(std::string(command) + "--help");
    ASSERT_EQ(help.status, 0) << command;
    const std::set<std::string> options = optionsOf(help.out);
    const std::string usage = usageOf(help.out);
    const std::string man = manSection(section);
    ASSERT_FALSE(man.empty()) << section;
    for (const std::string& option : options) {
      EXPECT_TRUE(names(usage, option)) << "hene " << command << "usage lacks " << option;
      EXPECT_TRUE(names(man, option)) << "man page section " << section << " lacks " << option;
    }
    if (std::string(command) == "optimize ") {
      EXPECT_GT(options.size(), 30u);
    }
  }
}

// A keyword is its option's name, "_" for "-", as the binding's messages
// rename options (python_support.h: pythonWords).
template <typename Options>
void expectKeywordsAreOptionNames(std::span<const hene::StudyOption<Options>> table) {
  for (const hene::StudyOption<Options>& row : table) {
    if (row.keyword.empty()) continue;
    std::string expected(row.option.substr(2));
    for (char& c : expected) c = c == '-' ? '_' : c;
    EXPECT_EQ(row.keyword, expected) << row.option;
  }
}

TEST(OptionDocuments, EveryPythonKeywordIsItsOptionsName) {
  expectKeywordsAreOptionNames(hene::optimizeOptionTable());
  expectKeywordsAreOptionNames(hene::toleranceOptionTable());
}

}  // namespace
