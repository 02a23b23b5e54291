#include "cli/sweep_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/exit_statuses.h"
#include "cli/command_test_support.h"
#include "cli/sweep_cli.h"
#include "design/result_csv.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;
using SweepRun = testing::Outcome;

// `hene sweep ARGUMENTS`, from the command line on.
SweepRun sweep(std::vector<std::string> arguments) {
  // Going through addSweepCommand means that the parser's own refusals, such as a missing value or
  // an unknown option, are covered as well as those of the sweep.
  return testing::runCommand(addSweepCommand, "sweep", std::move(arguments));
}

class SweepCommandTest : public testing::ScratchDirectoryTest {};

// Each case must end with badInput, an empty standard output and a message that starts with the
// command's name and contains the expected fragment.
TEST_F(SweepCommandTest, BadInputIsRefusedWithStatusTwoBeforeAnyWork) {
  struct Case {
    std::vector<std::string> arguments;
    const char* told;
  };
  // The inputs are written out in full because many cases depend on exactly which are present or
  // swept. The --force case asks for about 1000001 values of D times 1001 of R1, some 10^9 designs
  // against a limit of 10^7. Two of the plot cases are refused for their number of swept inputs,
  // one with three and one with none.
  const Case cases[] = {
      {{"--D", "0.2", "--R1", "1", "--R2", "2", "--L", "50", "--Lr", "60"}, "no --G"},
      {{"--D", "0.2", "--R1", "1", "--R2", "2", "--L", "50", "--Lr", "60:70:0", "--G", "1"},
       "step of 0"},
      {{"--D", "0.2", "--R1", "1", "--R2", "2", "--L", "50", "--Lr", "60:70", "--G", "1"},
       "start:end:step"},
      {{"--D", "0.2", "--R1", "1", "--R2", "2", "--L", "50", "--Lr", "60", "--G", "1", "--G", "2"},
       "given twice"},
      {{"--D", "0.2", "--X", "1"}, "unknown option --X"},
      {{"--D", "0.2", "stray"}, "unexpected argument stray"},
      {{"--D"}, "needs a value"},
      {{"--D=", "1"}, "needs a value"},
      {{"--D", "0.2", "--force=1"}, "option --force takes no value"},
      {{"--jobs", "0"}, "--jobs"},
      {{"--jobs", "2x"}, "--jobs"},
      {{"--D", "0.1:0.2:0.0000001", "--R1", "1:2:0.001", "--R2", "1", "--L", "50", "--Lr", "60",
        "--G", "1"},
       "--force"},
      {{"--D", "0.2", "--R1", "1,2", "--R2", "1,2", "--L", "50,60", "--Lr", "60", "--G", "1",
        "--plot", "x.svg"},
       "one or two inputs"},
      {{"--D", "0.2", "--R1", "1", "--R2", "1", "--L", "50", "--Lr", "60", "--G", "1", "--plot",
        "x.svg"},
       "one or two inputs"},
      {{"--D", "0.2,0.3", "--R1", "1", "--R2", "1", "--L", "50", "--Lr", "60", "--G", "1", "--plot",
        "x.pdf"},
       ".svg or .png"},
      {{"--designs", "/nonexistent/designs.csv"}, "cannot read"},
      {{"--designs", "x.csv", "--D", "1"}, "--designs takes every input"},
      {{"--D", "0.2", "--R1", "1", "--R2", "1", "--L", "50", "--Lr", "60", "--G", "1", "--out",
        "/nonexistent/out.csv"},
       "cannot write"},
  };
  for (const Case& c : cases) {
    const SweepRun run = sweep(c.arguments);
    EXPECT_EQ(run.status, batch_status::badInput) << c.told;
    EXPECT_EQ(run.out, "") << c.told;
    // rfind with position 0 matches at the start or not at all, so this checks that the message
    // begins with the prefix.
    EXPECT_EQ(run.err.rfind("hene sweep: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
  }
}

// A valid header with no designs below it must be told as an error and not give an empty table
// with status 0.
TEST_F(SweepCommandTest, AnEmptyDesignsFileIsBadInput) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the sweep reads it.
  std::ofstream(path("empty.csv")) << "D,R1,R2,L,Lr,G\n";
  const SweepRun run = sweep({"--designs", path("empty.csv")});
  EXPECT_EQ(run.status, batch_status::badInput);
  EXPECT_NE(run.err.find("no designs"), std::string::npos);
}

TEST_F(SweepCommandTest, TheTableGoesToOutAndHelpToStandardOutput) {
  const SweepRun run = sweep({"--D=0.2", "--R1", "5", "--R2", "5", "--L", "150", "--Lr", "160,170",
                              "--G", "1", "--out", path("t.csv"), "--jobs", "2"});
  EXPECT_EQ(run.status, batch_status::done) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string text = testing::readFile(path("t.csv"));
  EXPECT_EQ(text.rfind(designCsvHeader(PowerModel::Dialogue), 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);

  const SweepRun help = sweep({"--help"});
  EXPECT_EQ(help.status, batch_status::done);
  EXPECT_NE(help.out.find("--designs FILE"), std::string::npos);
}

// On Linux /dev/full can be opened but fails each write as if the disk were full. The run
// therefore passes its preparation and fails while writing, which gives outputFailed where an
// output that cannot be opened gives badInput.
TEST_F(SweepCommandTest, AnUnwritableTableIsStatusOne) {
  ASSERT_TRUE(fs::exists("/dev/full"));
  const SweepRun run = sweep({"--D", "0.2", "--R1", "5", "--R2", "5", "--L", "150", "--Lr", "160",
                              "--G", "1", "--out", "/dev/full"});
  EXPECT_EQ(run.status, batch_status::outputFailed);
  EXPECT_NE(run.err.find("cannot write the table"), std::string::npos);
}

// PATH is pointed at a directory that does not exist, so gnuplot cannot be found even where it is
// installed. The sweep itself must still finish.
TEST_F(SweepCommandTest, WithoutGnuplotTheTableIsWrittenAndTheStatusIsThree) {
  const char* oldPath = std::getenv("PATH");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", path("nothing-here").c_str(), 1);
  const SweepRun run = sweep({"--D", "0.2", "--R1", "5", "--R2", "5", "--L", "150", "--Lr",
                              "150,160", "--G", "1", "--plot", path("p.svg")});
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(run.status, batch_status::plotFailed);
  // The header and two rows: the table is complete on standard output although the plot failed.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);
  EXPECT_NE(run.err.find("gnuplot is not installed"), std::string::npos) << run.err;
  // A failed plot must not leave an empty or half-written picture under the name asked for.
  EXPECT_FALSE(fs::exists(path("p.svg")));
}

// Fails, and is not skipped, on a machine without gnuplot.
TEST_F(SweepCommandTest, GnuplotDrawsBothKindsOfPlot) {
  ASSERT_TRUE(testing::gnuplotInstalled());
  // One swept input, with 15 values of Lr from 20 to 300, gives a curve.
  const SweepRun line = sweep({"--D", "0.2", "--R1", "5", "--R2", "5", "--L", "100", "--Lr",
                               "20:300:20", "--G", "1", "--plot", path("line.svg")});
  EXPECT_EQ(line.status, batch_status::done) << line.err;
  // Two swept inputs with 8 values each, 0.2 to 3 in steps of 0.4, give a map of 64 designs. The
  // .png name also covers the second picture format.
  const SweepRun map = sweep({"--D", "0.2", "--R1", "0.2:3:0.4", "--R2", "0.2:3:0.4", "--L", "50",
                              "--Lr", "60", "--G", "1", "--plot", path("map.png")});
  EXPECT_EQ(map.status, batch_status::done) << map.err;
  EXPECT_NE(testing::readFile(path("line.svg")).find("<svg"), std::string::npos);
  // A PNG file starts with a byte that is not text, followed by the letters PNG, so the comparison
  // skips the first byte.
  EXPECT_EQ(testing::readFile(path("map.png")).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace hene
