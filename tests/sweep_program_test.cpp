// `hene sweep` run in process: the table is the same byte for byte whatever the
// number of jobs, bad input ends with status 2 and no table, and nothing but
// the table is written when standard error is no terminal.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using hene::testing::readFile;

using hene::testing::Outcome;
using hene::testing::runHene;
using hene::testing::runHeneInProcess;

TEST(SweepProgram, TheTableIsTheSameByteForByteWhateverTheJobs) {
  const std::string designs =
      "sweep --D 0,0.1:0.3:0.1,-1 --R1 0,0.5,1,5 --R2 2,1000 --L 30:150:40 --Lr 40:160:40 --G "
      "-200,0.5,2,40";
  const Outcome one = runHeneInProcess(designs + " --jobs 1");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.err, "");
  EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 1 + 5 * 4 * 2 * 4 * 4 * 4);
  for (const char* jobs : {"--jobs 3", "--jobs 16", ""}) {
    const Outcome many = runHeneInProcess(designs + " " + jobs);
    EXPECT_EQ(many.status, 0) << jobs;
    EXPECT_TRUE(many.out == one.out) << "differs with " << jobs;
  }
}

TEST(SweepProgram, BadInputIsStatusTwoWithoutATable) {
  const Outcome run = runHeneInProcess("sweep --D 0.2 --R1 1 --R2 2 --L 50 --Lr 60:100:0 --G 1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("step of 0"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: hene sweep"), std::string::npos) << run.err;
}

TEST(SweepProgram, HelpTellsAboutTheSweep) {
  const Outcome help = runHene("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Subcommands:\n  sweep "), std::string::npos) << help.out;
  const Outcome sweepHelp = runHeneInProcess("sweep --help");
  EXPECT_EQ(sweepHelp.status, 0);
  EXPECT_NE(sweepHelp.out.find("--plot FILE"), std::string::npos);
}

}  // namespace
