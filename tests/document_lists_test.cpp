// Every list of the documents that a table or the command line holds, checked
// against it: each command's usage lines and the manual's synopsis name every
// option the command takes, the sweep's help and the README name every column
// of the table, the documents name every unit an input takes, and --header
// units gives a unit to every column that has one. An option, a column or a
// unit added to the program and not to a document fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/input_units.h"
#include "cli/command_test_support.h"
#include "design/power_model.h"
#include "design/result_csv.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using hene::testing::readFile;
using Names = std::set<std::string>;

std::string source(const std::string& name) { return readFile(fs::path(HENE_SOURCE_DIR) / name); }

const std::vector<std::string> kCommands = {"design", "sweep", "optimize", "tolerance"};

// The --options a text names ("\-\-min\-clearance" in roff).
Names optionsIn(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  Names names;
  const std::regex option("--[A-Za-z][a-zA-Z0-9-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

// What "--D ... --G" and "--tol-D ... --tol-G" stand for.
Names withRanges(Names names, const std::string& text) {
  const std::string plain = std::regex_replace(text, std::regex(R"(\\-|\\&)"), "-");
  for (const std::string& prefix : {std::string("--"), std::string("--tol-")}) {
    if (names.count(prefix + "D") && names.count(prefix + "G") &&
        plain.find("...") != std::string::npos) {
      for (const char* input : {"R1", "R2", "L", "Lr"}) names.insert(prefix + input);
    }
  }
  return names;
}

// The options of a command, from the list of its help.
Names optionsOfHelp(const std::string& help) {
  const std::size_t start = help.find("\nOptions:\n");
  Names names = optionsIn(help.substr(start, help.find("\n\n", start + 1) - start));
  names.erase("--help");
  return names;
}

std::string usageLines(const std::string& help) { return help.substr(0, help.find("\n\n")); }

// The manual's synopsis of one command: from ".B hene COMMAND" to the next ".B hene".
std::string manualSynopsis(const std::string& command) {
  const std::string manual = source("doc/hene.1");
  const std::size_t start = manual.find(".SH SYNOPSIS"), end = manual.find(".SH DESCRIPTION");
  const std::string synopsis = manual.substr(start, end - start);
  std::string text;
  for (std::size_t at = synopsis.find(".B hene " + command); at != std::string::npos;
       at = synopsis.find(".B hene " + command, at + 1)) {
    const std::size_t next = synopsis.find(".B hene", at + 1);
    text += synopsis.substr(at, next - at);
  }
  return text;
}

TEST(OptionDocuments, EveryUsageAndTheManualsSynopsisNameEveryOption) {
  for (const std::string& command : kCommands) {
    const hene::testing::Outcome help = hene::testing::runHene(command + " --help");
    ASSERT_EQ(help.status, 0) << command;
    const Names options = optionsOfHelp(help.out);
    ASSERT_GT(options.size(), 6u) << command;
    const std::string usage = usageLines(help.out);
    const Names inUsage = withRanges(optionsIn(usage), usage);
    const std::string manual = manualSynopsis(command);
    const Names inManual = withRanges(optionsIn(manual), manual);
    for (const std::string& option : options) {
      EXPECT_TRUE(inUsage.count(option)) << "hene " << command << " usage lacks " << option;
      EXPECT_TRUE(inManual.count(option))
          << "the manual's synopsis of " << command << " lacks " << option;
    }
  }
}

TEST(OptionDocuments, TheReadmeAndTheManualTellEveryOption) {
  const std::string readme = source("README.md");
  const std::string manual = std::regex_replace(source("doc/hene.1"), std::regex(R"(\\-)"), "-");
  for (const std::string& command : kCommands) {
    const hene::testing::Outcome help = hene::testing::runHene(command + " --help");
    for (const std::string& option : optionsOfHelp(help.out)) {
      EXPECT_NE(readme.find("`" + option), std::string::npos) << "the README lacks " << option;
      EXPECT_TRUE(std::regex_search(manual, std::regex("\\n\\.(B|BI|BR)[^\\n]*" + option + "\\b")))
          << "the manual tells no " << option;
    }
  }
}

std::vector<std::string> headerNames(hene::PowerModel model) {
  std::string header = hene::designCsvHeader(model);
  header.pop_back();
  std::vector<std::string> names;
  std::istringstream cells(header);
  for (std::string name; std::getline(cells, name, ',');) names.push_back(name);
  return names;
}

TEST(OptionDocuments, TheSweepsHelpAndTheReadmeNameEveryColumn) {
  const std::vector<std::string> dialogue = headerNames(hene::PowerModel::Dialogue);
  const std::vector<std::string> both = headerNames(hene::PowerModel::Both);
  std::string expected, added;
  for (const std::string& name : dialogue) expected += (expected.empty() ? "" : ", ") + name;
  for (const std::string& name : both) {
    if (std::find(dialogue.begin(), dialogue.end(), name) == dialogue.end() && name != "faultc")
      added += (added.empty() ? "" : ", ") + name;
  }
  const hene::testing::Outcome help = hene::testing::runHene("sweep --help");
  const std::string flat = std::regex_replace(help.out, std::regex("\\s+"), " ");
  EXPECT_NE(flat.find("Columns: " + expected + ". With --model converged or both, " + added +
                      " follow buildable, and faultc ends the line."),
            std::string::npos)
      << flat;

  // The README's prose: its `names` that are columns, in the order of the
  // table of both models after the inputs (which it calls "the inputs").
  const std::string readme = source("README.md");
  const std::size_t start = readme.find("Columns: the inputs;");
  ASSERT_NE(start, std::string::npos);
  const std::string part =
      readme.substr(start, readme.find("Values are the stored", start) - start);
  std::vector<std::string> named;
  const std::regex quoted("`([^`]*)`");
  const std::set<std::string> words = {"true", "false (the tube is longer than the resonator)",
                                       "--model converged", "both"};
  for (auto it = std::sregex_iterator(part.begin(), part.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    if (std::find(both.begin(), both.end(), name) != both.end()) {
      named.push_back(name);
    } else {
      EXPECT_TRUE(words.count(name)) << "the README names a column the table lacks: " << name;
    }
  }
  std::vector<std::string> inOrder;
  for (const std::string& name : both) {
    if (name == "D" || name == "R1" || name == "R2" || name == "L" || name == "Lr" || name == "G")
      continue;
    inOrder.push_back(name);
  }
  // faultc, the converged model's fault, is named beside the record's rest.
  std::vector<std::string> sortedNamed = named, sortedTable = inOrder;
  std::sort(sortedNamed.begin(), sortedNamed.end());
  std::sort(sortedTable.begin(), sortedTable.end());
  EXPECT_EQ(sortedNamed, sortedTable);
}

// The bold words of roff lines: ".B word", ".BR word ," and the bold ones of
// ".BR P " (mW), " T2" (every other argument).
std::vector<std::string> boldWords(const std::string& roff) {
  std::vector<std::string> words;
  std::istringstream lines(roff);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".B ")) {
      words.push_back(std::regex_replace(line.substr(3), std::regex("\""), ""));
      continue;
    }
    if (!line.starts_with(".BR ")) continue;
    std::vector<std::string> arguments;
    for (std::size_t at = 4; at < line.size();) {
      if (line[at] == ' ') {
        ++at;
      } else if (line[at] == '"') {
        const std::size_t end = line.find('"', at + 1);
        arguments.push_back(line.substr(at + 1, end - at - 1));
        at = end == std::string::npos ? line.size() : end + 1;
      } else {
        const std::size_t end = line.find(' ', at);
        arguments.push_back(line.substr(at, end - at));
        at = end == std::string::npos ? line.size() : end;
      }
    }
    for (std::size_t k = 0; k < arguments.size(); k += 2) words.push_back(arguments[k]);
  }
  return words;
}

TEST(OptionDocuments, TheManualNamesEveryColumn) {
  const std::string manual = source("doc/hene.1");
  const std::size_t start = manual.find("The table has one line per design with the columns");
  ASSERT_NE(start, std::string::npos);
  const std::string part =
      manual.substr(start, manual.find("Every value is the stored", start) - start);
  const std::vector<std::string> both = headerNames(hene::PowerModel::Both);
  std::set<std::string> named;
  for (const std::string& word : boldWords(part)) {
    if (std::find(both.begin(), both.end(), word) != both.end()) {
      named.insert(word);
    } else {
      EXPECT_TRUE(word == "\\-\\-model converged" || word == "both")
          << "the manual names a column the table lacks: " << word;
    }
  }
  EXPECT_EQ(named, std::set<std::string>(both.begin(), both.end()));
}

TEST(OptionDocuments, TheDocumentsNameEveryUnitOfALength) {
  const std::string lengths = "lengths in " + hene::unitsOf(0);
  EXPECT_NE(source("README.md").find(lengths), std::string::npos) << lengths;
  const std::string manual = std::regex_replace(source("doc/hene.1"), std::regex(R"(\\\(mc)"), "µ");
  EXPECT_NE(manual.find(lengths), std::string::npos) << lengths;
}

TEST(OptionDocuments, TheUnitsHeaderGivesEveryStudyColumnItsUnit) {
  const hene::testing::Outcome best = hene::testing::runHeneInProcess(
      "optimize --D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --header "
      "units --max-evals 10 --tol-L 1 --samples 3");
  const std::string header = best.out.substr(0, best.out.find('\n') + 1);
  for (const char* column : {",clearance[cm],", ",P05[mW],", ",margin,", ",yield,"}) {
    EXPECT_NE(header.find(column), std::string::npos) << column << header;
  }
}

}  // namespace
