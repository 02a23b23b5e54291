// `hene sweep` at its edges: names that must not become plotting commands,
// outputs that would overwrite each other or the input, untrusted designs
// files (these two read in process), and outputs that are written whole or
// not at all, whatever stops the sweep (a full disk, a signal).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string oneDesign = "--D 0.2 --R1 5 --R2 5 --L 100 --G 1";

using hene::testing::Outcome;
using hene::testing::readFile;

class SweepEdges : public hene::testing::ScratchDirectoryTest {
 protected:
  // What the directory holds besides errors.txt, in order.
  std::string listing() const { return hene::testing::listing(dir_); }

  // `hene WORDS` run in this process in the directory.
  Outcome runHere(const std::string& words) const {
    return hene::testing::runHeneInProcess(dir_, words);
  }
};

TEST_F(SweepEdges, APlotNameCannotAddCommandsToThePlottingScript) {
  ASSERT_TRUE(hene::testing::gnuplotInstalled());
  const std::string name = "x\nsystem(\"touch pwned\")\nset output 'y.svg";
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir_.c_str()) != 0 || !std::freopen("table.csv", "w", stdout)) _exit(126);
    ::execl(HENE_BINARY, HENE_BINARY, "sweep", "--D", "0.2", "--R1", "5", "--R2", "5", "--L", "100",
            "--G", "1", "--Lr", "20:40:10", "--plot", name.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
  EXPECT_FALSE(fs::exists(dir_ / "y.svg"));
  // The picture is under exactly the name asked for.
  EXPECT_NE(readFile(dir_ / name).find("<svg"), std::string::npos);
}

TEST_F(SweepEdges, TwoOutputsToOneFileOrOverTheInputAreRefusedBeforeAnyWork) {
  std::ofstream(dir_ / "designs.csv") << "D,R1,R2,L,Lr,G\n0.2,5,5,100,30,1\n0.2,5,5,100,40,1\n";
  fs::create_symlink("designs.csv", dir_ / "link.csv");
  fs::copy_file(dir_ / "designs.csv", dir_ / "d.svg");
  const std::string sweep = "sweep " + oneDesign + " --Lr 20:40:10 ";
  struct Case {
    std::string line;
    const char* told;
  };
  for (const Case& c :
       {Case{sweep + "--out s.svg --plot ./s.svg", "--out and --plot name the same file"},
        Case{"sweep --designs designs.csv --out link.csv", "--out link.csv is the designs file"},
        Case{"sweep --designs d.svg --plot d.svg", "--plot d.svg is the designs file"},
        Case{"sweep --designs ./designs.csv --plot designs.csv.svg --out designs.csv",
             "--out designs.csv is the designs file"}}) {
    const Outcome run = runHere(c.line);
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << c.line << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.line;
    EXPECT_FALSE(fs::exists(dir_ / "s.svg")) << c.line;
  }
  EXPECT_EQ(readFile(dir_ / "designs.csv"), "D,R1,R2,L,Lr,G\n0.2,5,5,100,30,1\n0.2,5,5,100,40,1\n");
}

TEST_F(SweepEdges, UntrustedInputIsAUsageErrorAtOnce) {
  fs::create_directory(dir_ / "dir");
  struct Case {
    std::string line;
    const char* told;
  };
  for (const Case& c : {
           // No newline ever: refused at the line's bound, not after gigabytes.
           Case{"sweep --designs /dev/zero", "/dev/zero:1: the line is longer than 65536"},
           Case{"sweep --designs dir", "designs file dir: Is a directory"},
           // 10^300 would not fit the exact arithmetic of the range.
           Case{"sweep " + oneDesign + " --Lr 0:1:1e-300", "mixes too many decimal places"},
       }) {
    const Outcome run = runHere(c.line);
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << c.line << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.line;
  }
}

TEST_F(SweepEdges, AFailedTableLeavesTheEarlierFileAndSaysWhyAndHowFar) {
  for (const char* target : {"table.csv", "picture.svg"}) {
    std::ofstream(dir_ / target) << "earlier\n";
  }
  // A file size limit stands in for a full disk: the write fails part-way.
  EXPECT_EQ(run("ulimit -f 8 && trap '' XFSZ && hene sweep " + oneDesign +
                " --Lr 20:400:0.5 --out table.csv --plot picture.svg"),
            1);
  const std::string told = errors();
  EXPECT_EQ(told.rfind("hene sweep: cannot write the table to table.csv: File too large; ", 0), 0u)
      << told;
  EXPECT_TRUE(told.ends_with(" of 761 designs were done, table.csv is left as it was\n")) << told;
  EXPECT_EQ(readFile(dir_ / "table.csv"), "earlier\n");
  EXPECT_EQ(readFile(dir_ / "picture.svg"), "earlier\n");
  EXPECT_EQ(listing(), "picture.svg\ntable.csv\n");
}

TEST_F(SweepEdges, ASignalLeavesTheEarlierFileAndNoTemporaryOne) {
  for (const int signal : {SIGTERM, SIGINT}) {
    std::ofstream(dir_ / "table.csv") << "earlier\n";
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(126);
      // Long enough not to end before the signal, even in a sanitizer build.
      ::execl(HENE_BINARY, HENE_BINARY, "sweep", "--D", "0.2", "--R1", "5", "--R2", "5", "--L",
              "100", "--G", "1", "--Lr", "20:400:0.0001", "--out", "table.csv", "--jobs", "2",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    // Wait until the table is being written beside its target.
    bool writing = false;
    for (int i = 0; i < 500 && !writing; ++i) {
      std::this_thread::sleep_for(20ms);
      for (const auto& entry : fs::directory_iterator(dir_)) {
        writing = writing || (entry.path().filename().string().starts_with(".table.csv.") &&
                              fs::file_size(entry.path()) > 0);
      }
    }
    EXPECT_TRUE(writing);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(readFile(dir_ / "table.csv"), "earlier\n");
    EXPECT_EQ(listing(), "table.csv\n") << signal;
  }
}

}  // namespace
