// Every help ends with two examples, and each runs as written.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using hene::testing::runHene;

// The examples closing a help text: the lines after "Examples:", a line
// ending in a backslash going on on the next.
std::vector<std::string> examplesOf(const std::string& help) {
  std::vector<std::string> examples;
  const std::size_t at = help.rfind("\nExamples:\n");
  if (at == std::string::npos) return examples;
  std::istringstream lines(help.substr(at + 11));
  std::string line;
  bool continued = false;
  while (std::getline(lines, line)) {
    if (continued) {
      examples.back() += " " + line.substr(line.find_first_not_of(' '));
    } else {
      examples.push_back(line.substr(2));
    }
    continued = !examples.back().empty() && examples.back().back() == '\\';
    if (continued) examples.back().pop_back();
  }
  return examples;
}

class HelpExamples : public hene::testing::ScratchDirectoryTest {};

TEST_F(HelpExamples, EveryHelpEndsWithTwoThatRunAsWritten) {
  ASSERT_EQ(std::system("command -v gnuplot > /dev/null 2>&1"), 0)
      << "gnuplot is needed (scripts/install-deps.sh installs it)";
  for (const char* command :
       {"", "design ", "sweep ", "optimize ", "tolerance ", "merge-shards "}) {
    const hene::testing::Outcome help = runHene(std::string(command) + "--help");
    ASSERT_EQ(help.status, 0) << command;
    const std::vector<std::string> examples = examplesOf(help.out);
    EXPECT_EQ(examples.size(), 2u) << command << help.out;
    for (const std::string& example : examples) {
      EXPECT_EQ(run("{ " + example + "; } > out.txt"), 0) << example << "\n" << errors();
    }
  }
}

}  // namespace
