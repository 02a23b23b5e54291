// Every command the documents show runs as written: the commands of README.md
// (its code blocks), of the man page's EXAMPLES and of every --help text, in
// a scratch folder of the build tree that holds examples/candidates.csv, the
// commands of one document in order (a merge after the shares it merges).
//
// Left out, as illustrative only: synopses (their placeholders, such as FILE,
// V, K/N, [options] or a|b) and the dialogue (hene without a command). A
// sweep of millions of designs is run with its ranges cut down, each such cut
// listed in kCaps; and the batch job script runs every task of its array.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using hene::testing::readFile;

const char* const kCommands[] = {"sweep", "design", "optimize", "tolerance", "merge-shards"};

// The ranges cut down so that CI stays fast: what the document says, what runs.
struct Cap {
  const char* written;
  const char* run;
};
const Cap kCaps[] = {
    // 70 million designs in 100 shares: 11 thousand.
    {"--D 0.1:0.5:0.001 --R1 0.5:10:0.1", "--D 0.1:0.5:0.2 --R1 0.5,10"},
    // 16,000 evaluations of the physical model: 100.
    {"--regime single --max-voltage 2000", "--regime single --max-voltage 2000 --max-evals 100"},
};

struct Command {
  int line = 0;
  std::string where;    // document and line, for the failure message
  std::string text;     // shell text, continuations joined
  bool script = false;  // a whole fenced block, run as a batch job's script
};

std::string trimmed(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  return start == std::string::npos ? "" : line.substr(start);
}

// Lines that end in a backslash go on on the next one.
std::vector<Command> joined(const std::vector<std::pair<int, std::string>>& lines,
                            const std::string& document) {
  std::vector<Command> commands;
  bool continued = false;
  for (const auto& [number, line] : lines) {
    if (continued) {
      commands.back().text += "\n" + line;
    } else {
      std::string text = trimmed(line);
      if (text.starts_with("$ ")) text = text.substr(2);
      if (text.starts_with("usage: ")) text = text.substr(7);
      // A command, or a shell loop over one; prose that names hene is neither.
      const bool loop = text.starts_with("for ") && text.find("hene ") != std::string::npos;
      if (!text.starts_with("hene ") && !loop) continue;
      // "hene optimize: best P ...": what a command printed, shown after it.
      if (std::regex_search(text, std::regex(R"(^hene [a-z-]+:)"))) continue;
      commands.push_back({number, document + ":" + std::to_string(number), text});
    }
    continued = !line.empty() && line.back() == '\\';
  }
  return commands;
}

// A command a user cannot type as it is: a synopsis.
bool isSynopsis(const std::string& text) {
  static const std::regex placeholder(R"((^|\s)([A-Z][A-Z./]*|\S*\[\S*|\S*\|\S*|\S*\.\.\.)(\s|$))");
  return std::regex_search(text, placeholder);
}

// hene with no command, or --help or --version only: the dialogue, or text.
bool isTheDialogue(const std::string& text) {
  std::istringstream words(text.substr(text.find("hene ")));
  std::string program, first;
  words >> program >> first;
  for (const char* command : kCommands) {
    if (first == command) return false;
  }
  return true;
}

std::vector<Command> readmeCommands() {
  std::istringstream in(readFile(fs::path(HENE_SOURCE_DIR) / "README.md"));
  std::vector<std::pair<int, std::string>> indented;
  std::vector<Command> commands;
  std::string line, fence;
  int number = 0, fenceStart = 0;
  bool inFence = false;
  for (; std::getline(in, line); ++number) {
    if (line.starts_with("```")) {
      if (inFence && fence.find("hene ") != std::string::npos &&
          line.find("python") == std::string::npos) {
        commands.push_back(
            {fenceStart + 1, "README.md:" + std::to_string(fenceStart + 1), fence, true});
      }
      inFence = !inFence;
      fence.clear();
      fenceStart = number;
      if (line.find("python") != std::string::npos) fence = "python";
      continue;
    }
    if (inFence) {
      if (fence != "python") fence += line + "\n";
    } else if (line.starts_with("    ")) {
      indented.emplace_back(number + 1, line.substr(4));
    } else {
      indented.emplace_back(number + 1, "");
    }
  }
  for (Command& command : joined(indented, "README.md")) commands.push_back(command);
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.line < b.line; });
  return commands;
}

// The EXAMPLES of the man page, its escapes undone.
std::vector<Command> manualCommands() {
  std::string page = readFile(fs::path(HENE_SOURCE_DIR) / "doc" / "hene.1");
  const std::size_t start = page.find(".SH EXAMPLES\n.nf\n");
  const std::size_t end = page.find("\n.fi\n", start);
  EXPECT_NE(start, std::string::npos);
  std::istringstream in(page.substr(start, end - start));
  std::vector<std::pair<int, std::string>> lines;
  std::string line;
  for (int number = 0; std::getline(in, line); ++number) {
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"(\\\\)"), "\\");
    lines.emplace_back(number, line);
  }
  return joined(lines, "doc/hene.1 EXAMPLES");
}

std::vector<Command> helpCommands() {
  std::vector<Command> commands;
  std::vector<std::string> helps = {"--help"};
  for (const char* command : kCommands) helps.push_back(std::string(command) + " --help");
  for (const std::string& help : helps) {
    const hene::testing::Outcome text = hene::testing::runHene(help);
    EXPECT_EQ(text.status, 0) << help;
    std::istringstream in(text.out);
    std::vector<std::pair<int, std::string>> lines;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) lines.emplace_back(number, line);
    for (Command& command : joined(lines, "hene " + help)) commands.push_back(command);
  }
  return commands;
}

class DocCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the build tree, beside the program.
    dir_ = fs::path(HENE_BINARY).parent_path() / "doc-commands" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    fs::create_symlink(HENE_BINARY, dir_ / "bin" / "hene");
    fs::copy_file(fs::path(HENE_SOURCE_DIR) / "examples" / "candidates.csv",
                  dir_ / "candidates.csv");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Runs each command in order; returns how many ran.
  int runAll(const std::vector<Command>& commands) {
    int ran = 0;
    for (Command command : commands) {
      if (!command.script && (isSynopsis(command.text) || isTheDialogue(command.text))) {
        log_ += "left out: " + command.where + ": " + command.text + "\n";
        continue;
      }
      log_ += "ran: " + command.where + ": " + command.text + "\n";
      for (const Cap& cap : kCaps) {
        const std::size_t at = command.text.find(cap.written);
        if (at != std::string::npos) command.text.replace(at, std::strlen(cap.written), cap.run);
      }
      std::ofstream(dir_ / "command.sh") << command.text << "\n";
      std::string line = "cd '" + dir_.string() + "' && PATH=\"$PWD/bin:$PATH\" ";
      std::smatch array;
      if (command.script &&
          std::regex_search(command.text, array, std::regex(R"(#SBATCH --array=(\d+)-(\d+))"))) {
        // Every task of the job's array, as the batch system would start them.
        line += "&& for task in $(seq " + array[1].str() + " " + array[2].str() +
                "); do SLURM_ARRAY_TASK_ID=$task sh command.sh || exit 1; done";
      } else {
        line += "sh command.sh";
      }
      const int status = hene::testing::shellStatus(line + " > out.txt 2> err.txt");
      EXPECT_EQ(status, 0) << command.where << ":\n"
                           << command.text << "\n"
                           << readFile(dir_ / "err.txt");
      ++ran;
    }
    return ran;
  }

  fs::path dir_;
  std::string log_;  // what ran and what was left out, for a failure's message
};

TEST_F(DocCommands, EveryCommandOfTheReadmeRuns) {
  const std::vector<Command> commands = readmeCommands();
  EXPECT_GE(runAll(commands), 7) << log_;
  // The job's shares and their merge.
  EXPECT_TRUE(fs::exists(dir_ / "share-100.csv"));
  EXPECT_EQ(readFile(dir_ / "whole.csv").rfind("D,R1,R2,L,Lr,G,", 0), 0u);
  EXPECT_EQ(readFile(dir_ / "results.csv").find("0.25,4,8,120,140,1,") != std::string::npos, true);
}

TEST_F(DocCommands, EveryExampleOfTheManualRuns) {
  EXPECT_GE(runAll(manualCommands()), 9) << log_;
  EXPECT_EQ(readFile(dir_ / "results.csv").find("0.25,4,8,120,140,1,") != std::string::npos, true);
}

TEST_F(DocCommands, EveryCommandOfTheHelpTextsRuns) {
  EXPECT_GE(runAll(helpCommands()), 2) << log_;
}

TEST(DocCommandsCaps, EveryCapCutsACommandStillDocumented) {
  const std::string readme = readFile(fs::path(HENE_SOURCE_DIR) / "README.md");
  for (const Cap& cap : kCaps) EXPECT_NE(readme.find(cap.written), std::string::npos) << cap.run;
}

TEST(DocCommandsCaps, OnlySynopsesAndTheDialogueAreLeftOut) {
  EXPECT_TRUE(isSynopsis("hene sweep OPTIONS"));
  EXPECT_TRUE(isSynopsis("hene merge-shards OUT SHARE..."));
  EXPECT_TRUE(isSynopsis("hene sweep --D V --R1 V"));
  EXPECT_TRUE(isSynopsis("hene --help | --version"));
  EXPECT_TRUE(isSynopsis("hene [--script FILE]"));
  EXPECT_FALSE(isSynopsis("hene sweep --designs candidates.csv --jobs 4 > results.csv"));
  EXPECT_FALSE(isSynopsis("hene tolerance --D 0.15 --tol-R1 3% --tol-D 0.005"));
  EXPECT_FALSE(
      isSynopsis("for k in $(seq 8); do hene sweep --shard $k/8 --out share-$k.csv; done"));
  EXPECT_TRUE(isTheDialogue("hene --script keys.txt"));
  EXPECT_FALSE(isTheDialogue("for k in 1; do hene sweep --designs x; done"));
}

}  // namespace
