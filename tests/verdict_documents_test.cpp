// Every document that lists the verdicts lists the verdict table's names, all
// of them, in the table's order: a verdict added to the table and not to a
// document (or the other way round) fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/design_verdict.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using hene::testing::readFile;
using Names = std::vector<std::string>;

Names tableNames() {
  Names names;
  for (const hene::VerdictRow& row : hene::kVerdicts) names.emplace_back(row.name);
  return names;
}

// The text between `from` (after it) and `to`, with every run of white space one blank.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "(no " + from + ")";
  const std::size_t end = text.find(to, start + from.size());
  if (end == std::string::npos) return "(no " + to + ")";
  const std::string part = text.substr(start + from.size(), end - start - from.size());
  return std::regex_replace(part, std::regex("\\s+"), " ");
}

// The items of a list "a, b c, d (note)", each without its note.
Names items(const std::string& list) {
  Names found;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(", ", start);
    std::string item = list.substr(start, comma - start);
    item = item.substr(0, item.find(" ("));
    found.push_back(item);
    if (comma == std::string::npos) return found;
    start = comma + 2;
  }
}

std::string source(const std::string& name) { return readFile(fs::path(HENE_SOURCE_DIR) / name); }

TEST(VerdictDocuments, TheSweepHelpNamesEveryVerdict) {
  const hene::testing::Outcome help = hene::testing::runHene("sweep --help");
  ASSERT_EQ(help.status, 0) << help.err;
  std::string text = help.out;  // the list as one line, wherever the help breaks it
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::string list = between(text, "Verdicts: ", ". A progress bar");
  EXPECT_EQ(items(list), tableNames()) << list;
}

TEST(VerdictDocuments, TheReadmeNamesEveryVerdict) {
  const std::string list = between(source("README.md"), "`verdict` (", ")");
  EXPECT_EQ(items(list), tableNames()) << list;
}

// ".B words" sets all its words in bold, ".BR word ," and ".BR "some words" ,"
// only the first argument.
TEST(VerdictDocuments, TheManualNamesEveryVerdict) {
  const std::string manual = source("doc/hene.1");
  const std::size_t start = manual.find("The verdict is one of:");
  ASSERT_NE(start, std::string::npos);
  std::istringstream part(
      manual.substr(start, manual.find("with the fault number", start) - start));
  Names names;
  for (std::string line; std::getline(part, line);) {
    if (line.starts_with(".B ")) {
      names.push_back(std::regex_replace(line.substr(3), std::regex("\""), ""));
    } else if (line.starts_with(".BR \"")) {
      names.push_back(line.substr(5, line.find('"', 5) - 5));
    } else if (line.starts_with(".BR ")) {
      names.push_back(line.substr(4, line.find(' ', 4) - 4));
    }
  }
  EXPECT_EQ(names, tableNames());
}

TEST(VerdictDocuments, TheJsonGuideNamesEveryVerdict) {
  const std::string list = between(source("doc/json.md"), "## Verdicts", "(where");
  Names names;
  const std::regex quoted("`([^`]+)`");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  EXPECT_EQ(names, tableNames()) << list;
}

TEST(VerdictDocuments, TheJsonSchemaEnumeratesEveryVerdict) {
  const auto schema = nlohmann::json::parse(source("doc/json-schema.json"));
  EXPECT_EQ(schema.at("properties").at("verdict").at("enum").get<Names>(), tableNames());
}

}  // namespace
