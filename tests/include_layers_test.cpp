// The folders of src/ are layers: each includes only the folders below it, so
// that one design is computed below every batch command and no two folders
// depend on each other. A test support header (the rig every test uses) may be
// included by any test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = HENE_SOURCE_DIR;

// Every folder of src/ and the folders it may include, besides its own.
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    const std::vector<std::string> base = {"base"};
    std::map<std::string, std::set<std::string>> rules;
    auto below = [&](const std::string& folder, std::set<std::string> lower,
                     const std::vector<std::string>& extra = {}) {
      for (const std::string& more : extra) lower.insert(more);
      rules[folder] = lower;
      return lower;
    };
    std::set<std::string> layer;
    layer = below("base", {});
    layer.insert("base");
    below("files", layer);
    layer.insert("files");
    // Plots stand on the files alone; one design's sheet and every study draw them.
    below("plot", layer);
    below("console", layer);
    layer.insert("console");
    below("platform", layer);
    below("stage", layer);
    layer.insert("stage");
    // The stages, each on the ones before it.
    for (const char* stage :
         {"discharge", "resonator", "power", "electrics", "converged", "physical"}) {
      below(stage, layer);
      layer.insert(stage);
    }
    below("dialogue", layer);
    layer.insert("plot");
    for (const char* folder : {"design", "batch", "sweep", "optimize", "tolerance"}) {
      below(folder, layer);
      layer.insert(folder);
    }
    layer.insert({"dialogue", "platform"});
    below("cli", layer);
    return rules;
  }();
  return allowed;
}

bool isTestSupport(const std::string& header) {
  const std::string suffix = "test_support.h";
  return header.size() >= suffix.size() &&
         header.compare(header.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(IncludeLayers, EveryFolderIncludesOnlyTheFoldersBelowIt) {
  static const std::regex include(R"re(^\s*#\s*include\s+"([a-z_]+)/([^"]+)")re");
  std::set<std::string> seenFolders;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), kSource / "src");
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    if (std::distance(relative.begin(), relative.end()) != 2) continue;  // main.cpp sits on all
    const std::string folder = relative.begin()->string();
    seenFolders.insert(folder);
    const auto rule = allowedIncludes().find(folder);
    ASSERT_NE(rule, allowedIncludes().end()) << "src/" << folder << " has no place in the layers";
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1];
      if (target == folder || isTestSupport(match[2])) continue;
      EXPECT_TRUE(rule->second.count(target))
          << "src/" << relative.string() << ":" << number << " includes " << target
          << "/, which is not below " << folder << "/";
    }
  }
  EXPECT_GE(seenFolders.size(), 15u);  // the walk found the tree
}

TEST(IncludeLayers, ThePythonModuleStandsOnTheStudiesNotOnTheCommandLine) {
  static const std::regex include(R"re(^\s*#\s*include\s+"(cli|dialogue|platform)/)re");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kSource / "python")) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      EXPECT_FALSE(std::regex_search(line, include))
          << entry.path().filename().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
