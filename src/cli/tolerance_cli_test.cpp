#include "cli/tolerance_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "base/exit_statuses.h"
#include "cli/command_test_support.h"
#include "cli/tolerance_command.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;
using hene::testing::Outcome;
using hene::testing::readFile;

// `hene tolerance ARGUMENTS`, from the command line on.
Outcome tolerance(std::vector<std::string> arguments) {
  return hene::testing::runCommand(addToleranceCommand, "tolerance", std::move(arguments));
}

// A single-mode design of some 10 mW; other options, or inputs in place of these.
std::vector<std::string> design(const std::vector<std::string>& more = {}) {
  return hene::testing::withOptions(
      {"--D", "0.15", "--R1", "2", "--R2", "1000", "--L", "30", "--Lr", "39.9", "--G", "1"}, more);
}

class ToleranceCommandTest : public hene::testing::ScratchDirectoryTest {};

// Refusal means status 2, nothing on standard output, and both the reason and the usage line on
// standard error.
TEST_F(ToleranceCommandTest, BadInputIsRefusedWithStatusTwoBeforeAnyWork) {
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  // The two range cases fail at different limits: 1e400 is too large for a double, while 1e39 fits
  // a double but exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {{"--D", "0.15"}, "no --R1"},
      {design({"--tol-R1", "-3%"}), "--tol-R1: the tolerance -3% is below 0"},
      {design({"--tol-L", "-0.5"}), "--tol-L: the tolerance -0.5 is below 0"},
      {design({"--tol-L", "half"}), "--tol-L: 'half' is no tolerance"},
      {design({"--tol-L", "1e400"}), "--tol-L: the tolerance 1e400 is out of range"},
      {design({"--tol-Lr", "1e39"}), "--tol-Lr: the tolerance 1e39 is out of range"},
      {design({"--tol-Q", "1"}), "unknown option --tol-Q"},
      {design({"--Lr", "35:40"}), "takes one value, not a box"},
      {design({"--samples", "0"}), "--samples"},
      {design({"--plot", path("h.gif")}), ".svg or .png"},
      {design({"--out", "/nonexistent/dir/s.csv"}), "cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    const Outcome run = tolerance(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: hene tolerance"), std::string::npos);
  }
  // Checked once after all cases: none of the refused runs may leave a file in the scratch
  // directory, not even the one whose plot path points into it.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ToleranceCommandTest, ReportsTheStudyAndWritesEverySampleTheSameWhateverTheJobs) {
  const std::vector<std::string> tolerances = {"--tol-R1", "3%",    "--tol-R2",  "3%",
                                               "--tol-L",  "0.5",   "--tol-Lr",  "0.5",
                                               "--tol-D",  "0.005", "--samples", "200"};
  std::vector<std::string> first = design(tolerances), second = design(tolerances);
  first.insert(first.end(), {"--jobs", "1", "--out", path("samples1.csv")});
  second.insert(second.end(), {"--jobs", "4", "--out", path("samples4.csv")});
  const Outcome one = tolerance(first), four = tolerance(second);
  ASSERT_EQ(one.status, batch_status::done) << one.err;
  EXPECT_EQ(four.out, one.out);
  const std::string samples = readFile(path("samples1.csv"));
  EXPECT_EQ(readFile(path("samples4.csv")), samples);
  EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 201);
  EXPECT_TRUE(samples.starts_with("D,R1,R2,L,Lr,G,"));
  EXPECT_NE(samples.find(",fault,sample,seed,clearance,margin,verdictc,regimec,Pc,T2c,Nc,"
                         "PdriftMin,PdriftMean,PdriftMax,efficiencyc,verdicth,regimeh,ph,"),
            std::string::npos);
  EXPECT_NE(samples.find(",200,1,", samples.rfind('\n', samples.size() - 2)), std::string::npos);
  for (const char* expected :
       {"Nominal design: D 0.15 cm, R1 2 m, R2 1000 m, L 30 cm, Lr 39.9 cm, G 1 %\n", "  TEM00, P ",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of the report, split
        "Tolerances (uniform, seed 1): D +-0.005 cm, R1 +-3 % of its value (+-0.06 m), R2 +-3 % "
        "of its value (+-30 m), L +-0.5 cm, Lr +-0.5 cm\n",
        "Samples: 200\n", "  lasing:                ", "  in the nominal regime: ",
        "P of the lasing samples, mW: mean ", "  dP/dD    ", "  dP/dG    "}) {
    EXPECT_NE(one.out.find(expected), std::string::npos) << expected << "\n" << one.out;
  }
}

// With nothing to vary, each sample equals the nominal design, so all the statistics collapse to
// one known value. A tolerance of 0% must count as no tolerance, and --normal must cope with a
// spread of zero.
TEST_F(ToleranceCommandTest, ZeroTolerancesReportTheNominalDesignInEverySample) {
  std::vector<std::string> arguments = design({"--samples", "10", "--tol-R1", "0%"});
  arguments.push_back("--normal");
  const Outcome run = tolerance(arguments);
  ASSERT_EQ(run.status, batch_status::done);
  EXPECT_NE(run.out.find("Tolerances (normal, 3 sigma, seed 1): none\n"), std::string::npos)
      << run.out;
  // Ten of ten: Wilson's 95 % interval reaches down to 10 / (10 + 1.96²).
  EXPECT_NE(
      run.out.find("  lasing:                10 of 10 (100.0 %, 95 % interval 72.2 to 100.0 %)\n"),
      std::string::npos);
  EXPECT_NE(run.out.find("  in the nominal regime: 10 of 10 (100.0 %, 95 % interval 72.2 to 100.0 "
                         "%), TEM00\n"),
            std::string::npos);
  // The float difference 39.9 - 30 is not exactly 9.9, but six significant digits print it so.
  EXPECT_NE(
      run.out.find("Clearance Lr - L of the samples, cm: min 9.9, 5 % 9.9, 50 % 9.9, max 9.9\n"),
      std::string::npos)
      << run.out;
  // The mean, minimum, percentiles and maximum are all the nominal power.
  const std::size_t at = run.out.find("  TEM00, P ") + 11;
  char six[32];
  // The nominal line may show more digits than the statistics, which use six. The power is
  // therefore cut out of the report, starting after the 11 characters of the label and ending at
  // the next space, and reprinted with %.6g before the comparison.
  std::snprintf(six, sizeof six, "%.6g", std::stod(run.out.substr(at, run.out.find(' ', at) - at)));
  const std::string p(six);
  EXPECT_NE(run.out.find("mW: mean " + p + ", min " + p + ", 5 % " + p + ", 50 % " + p + ", 95 % " +
                         p + ", max " + p + "\n"),
            std::string::npos)
      << run.out;
}

// Asking for help is a success: status 0, with the text on standard output rather than standard
// error.
TEST_F(ToleranceCommandTest, HelpShowsTheOptionsAndAnExample) {
  const Outcome run = tolerance({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* expected : {"usage: hene tolerance", "--tol-R1 T", "--normal", "--samples N",
                               "Examples:\n  hene tolerance --D 0.15", "Exit status: 0"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace hene
