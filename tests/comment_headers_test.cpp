// Every header a comment names (batch/design_list.h, say) exists, so that a
// comment cannot go on pointing at a file that moved or went.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(CommentHeaders, EveryHeaderACommentNamesExists) {
  const fs::path source(HENE_SOURCE_DIR);
  const std::regex named(R"((?:^|[^\w/.])([a-z_]+/[a-z_0-9]+\.h)\b)");
  int comments = 0;
  for (const char* folder : {"src", "python", "tests", "fuzz"}) {
    for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      std::ifstream file(entry.path());
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        const std::size_t comment = line.find("//");
        if (comment == std::string::npos) continue;
        const std::string text = line.substr(comment);
        for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
          ++comments;
          const std::string header = (*it)[1];
          EXPECT_TRUE(fs::exists(source / "src" / header) || fs::exists(source / header))
              << fs::relative(entry.path(), source).string() << ":" << number << " names "
              << header;
        }
      }
    }
  }
  EXPECT_GT(comments, 10);  // the pattern still finds the names
}

}  // namespace
