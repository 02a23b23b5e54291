/*
 * Runs runGnuplot against small shell scripts that take gnuplot's place and checks the outcome,
 * the output file and what remains on disk. The fixture's folder holds the scripts, the target
 * file and, through TMPDIR, the run's temporary directory. One listing of that folder therefore
 * shows both a wrong output file and a temporary directory left behind.
 */
#include "plot/gnuplot_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/replacing_file.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;

// Stand-ins for gnuplot, shell scripts in a folder of their own: what is
// under test is how the run treats them, not what gnuplot draws.
class GnuplotRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("TMPDIR", folder_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  std::string standIn(const std::string& name, const std::string& body) {
    const fs::path path = folder_ / name;
    // The stream is a temporary, closed at the end of this statement; Linux refuses to execute a
    // file still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  GnuplotOutcome run(const std::string& program, const std::string& target) {
    ReplacingFile picture((folder_ / target).string());
    return runGnuplot(
        [](const std::string& data, const std::string& picture) {
          return "plot '" + data + "' to '" + picture + "'\n";
        },
        "1 2\n", picture, program);
  }

  // The folder as the run left it, without the stand-ins.
  std::string left() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("stand-in", 0) != 0) names += name + "\n";
    }
    return names;
  }

  testing::ScratchDirectory folder_{"gnuplot_run"};
};

TEST_F(GnuplotRunTest, ThePictureDrawnFromTheScriptAndTheDataBecomesTheFile) {
  const GnuplotOutcome outcome =
      run(standIn("stand-in", "cat \"$1\" sweep.dat > picture"), "p.svg");
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(testing::readFile(folder_ / "p.svg"), "plot 'sweep.dat' to 'picture'\n1 2\n");
  EXPECT_EQ(left(), "p.svg\n");  // the temporary folder is gone
}

TEST_F(GnuplotRunTest, EachFailureIsToldAndLeavesAnEarlierFileAndNoTemporaryOne) {
  const struct {
    const char* body;
    const char* message;
  } cases[] = {
      {"exit 3", " failed with exit status 3"},
      {"kill -TERM $$", " was ended by signal 15"},
      {"true", " drew no picture"},
  };
  for (const auto& [body, message] : cases) {
    // Written anew for each case, so the later comparison shows that this failure left it alone.
    std::ofstream(folder_ / "p.svg") << "earlier\n";
    const std::string program = standIn("stand-in", body);
    const GnuplotOutcome outcome = run(program, "p.svg");
    EXPECT_FALSE(outcome.ok) << body;
    EXPECT_FALSE(outcome.missing) << body;
    EXPECT_EQ(outcome.message, program + message);
    EXPECT_EQ(testing::readFile(folder_ / "p.svg"), "earlier\n") << body;
    EXPECT_EQ(left(), "p.svg\n") << body;
  }
}

TEST_F(GnuplotRunTest, AMissingGnuplotIsToldWithItsPackage) {
  // Without a slash the name is searched for on PATH, and the spawn gives ENOENT.
  const GnuplotOutcome outcome = run("hene-no-such-gnuplot", "p.png");
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.missing);
  EXPECT_EQ(outcome.message, "hene-no-such-gnuplot is not installed (Debian package gnuplot-nox)");
  EXPECT_EQ(left(), "");
}

}  // namespace
}  // namespace hene
