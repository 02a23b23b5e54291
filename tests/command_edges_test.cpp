// The edges of the command line as a new user and an adversarial tester meet
// them: units wherever a length, a radius or G is read, the user's own text
// in every message (quoted one way), an option where a number belongs,
// options that would change nothing in the form asked for, and - for
// standard output.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

using hene::testing::Outcome;
using hene::testing::readFile;
using hene::testing::runHene;
using hene::testing::runHeneInProcess;

const std::string kGood = "--D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1";

// `first` and then `rest` split at blanks: the words of a command line.
std::vector<std::string> words(std::vector<std::string> first, const std::string& rest) {
  std::istringstream split(rest);
  for (std::string word; split >> word;) first.push_back(word);
  return first;
}

// Each mistake is status 2, nothing on standard output, the message its first
// line; the words are given byte for byte, escapes and all, as a shell would
// hand them on.
TEST(CommandEdges, MistakesTellTheUsersOwnTextQuotedOneWay) {
  const std::string inputs = "--R1 2 --R2 5 --L 40 --Lr 50 --G 1";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {words({"design", "--D", "0.2\033[31mRED"}, inputs),
       "hene design: option --D: unknown unit '\\x1b[31mRED' in '0.2\\x1b[31mRED': D takes um, "
       "µm, mm, cm or m (a bare number is in cm)\n"},
      {words({"design", "--D", "0.2 "}, inputs),
       "hene design: option --D: '0.2 ' (a trailing space) is not a number\n"},
      {words({"design", "--D", "2µg"}, inputs),
       "hene design: option --D: unknown unit 'µg' in '2µg': D takes um, µm, mm, cm or m (a bare "
       "number is in cm)\n"},
      {words({"design", "--D", "2\265m"}, inputs),
       "hene design: option --D: unknown unit '\\xb5m' in '2\\xb5m': D takes um, µm, mm, cm or m "
       "(a bare number is in cm)\n"},
      {words({"design", "--D", "1e306m"}, inputs),
       "hene design: option --D: '1e306m' is beyond single precision\n"},
      {words({"design", "--D"}, inputs),
       "hene design: option --D: '--R1' is not a number; a value must follow --D\n"},
      {words(words({"design"}, kGood), "--format \342\200\256csv"),
       "hene design: option --format: '\\u202ecsv' is no format: text, csv or json\n"},
      {words(words({"tolerance"}, kGood), "--tol-R1 5kg"),
       "hene tolerance: option --tol-R1: unknown unit 'kg' in '5kg': --tol-R1 takes um, µm, mm, cm "
       "or m (a bare number is in m)\n"},
      {words(words({"tolerance"}, kGood), "--min-clearance 5s"),
       "hene tolerance: option --min-clearance: unknown unit 's' in '5s': --min-clearance takes "
       "um, "
       "µm, mm, cm or m (a bare number is in cm)\n"},
      // A file's name is the user's text too.
      {{"merge-shards", "out.csv", "a\033[2Jb.csv"},
       "hene merge-shards: cannot read the share a\\x1b[2Jb.csv: No such file or directory\n"},
      {{"sweep", "--designs", "a\033[2Jb.csv"},
       "hene sweep: cannot read the designs file a\\x1b[2Jb.csv: No such file or directory\n"},
      // Options that would change nothing in the form asked for.
      {words(words({"design"}, kGood), "--format csv --digits 3"),
       "hene design: --digits shapes the text; --format csv keeps every value exact\n"},
      {words(words({"design"}, kGood), "--format json --exact"),
       "hene design: --exact shapes the text; --format json keeps every value exact\n"},
      {words(words({"design"}, kGood), "--header units"),
       "hene design: --header units shapes the CSV header; --format text has none\n"},
      {words(words({"design"}, kGood), "--format json --header units"),
       "hene design: --header units shapes the CSV header; --format json has none\n"},
      {words(words({"sweep"}, kGood), "--format jsonl --header units"),
       "hene sweep: --header units shapes the CSV header; --format jsonl has none\n"},
      {words({"optimize"}, "--D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --samples 5 --normal"),
       "hene optimize: --samples shapes the tolerance samples, and there are none: give one or "
       "more of --tol-D ... --tol-G\n"},
      {words({"optimize"}, "--D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --normal"),
       "hene optimize: --normal shapes the tolerance samples, and there are none: give one or "
       "more of --tol-D ... --tol-G\n"},
      // - is standard output, where it is the only thing there.
      {words(words({"tolerance"}, kGood), "--out -"),
       "hene tolerance: --out -: the report goes to standard output; give the samples a file\n"},
      {words({"optimize"}, "--D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --trace -"),
       "hene optimize: --trace - and the result would both go to standard output: give --out "
       "FILE too\n"},
      {words({"optimize"}, "--D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --trace - --out -"),
       "hene optimize: --out and --trace both name standard output (-): give one of them a "
       "file\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const Outcome run = runHeneInProcess(arguments);
    const std::string given = ::testing::PrintToString(arguments);
    EXPECT_EQ(run.status, 2) << given;
    EXPECT_EQ(run.out, "") << given;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), message) << given;
  }
}

TEST(CommandEdges, UnitsAnEngineerReachesFor) {
  const Outcome bare = runHeneInProcess("sweep --D 0.2 --R1 2,1e20 --R2 1e20 --L 40 --Lr 50 --G 1");
  ASSERT_EQ(bare.status, 0) << bare.err;
  for (const char* given : {"sweep --D 2000um --R1 2,flat --R2 inf --L 40 --Lr 50 --G 1",
                            "sweep --D 2000µm --R1 2m,flat --R2 flat --L 400mm --Lr 0.5m --G 1%"}) {
    const Outcome units = runHeneInProcess(given);
    EXPECT_EQ(units.status, 0) << units.err;
    EXPECT_EQ(units.out, bare.out) << given;
  }
  // A flat mirror is g = 1 exactly.
  const std::string csv = runHeneInProcess(
                              "design --D 0.2 --R1 flat --R2 5 --L 40 --Lr 50 --G 1 "
                              "--format csv")
                              .out;
  EXPECT_NE(csv.find("\n0.2,1e+20,5,40,50,1,1.5000002,0.16,15.4,0.0018626562,accepted,1,0.9,"),
            std::string::npos)
      << csv;
  // A tolerance or a clearance in another unit is that amount in the input's own.
  const std::string tolerance = "tolerance " + kGood + " --samples 20 --tol-Lr ";
  const Outcome cm = runHeneInProcess(tolerance + "0.5 --min-clearance 9.8");
  const Outcome mm = runHeneInProcess(tolerance + "5mm --min-clearance 98mm");
  ASSERT_EQ(cm.status, 0) << cm.err;
  EXPECT_EQ(mm.out, cm.out);
  EXPECT_NE(cm.out.find("Lr +-0.5 cm"), std::string::npos) << cm.out;
}

// G is in %: an amount of it is percentage points, a share of it a share.
TEST(CommandEdges, TheToleranceReportTellsPercentagePointsFromAShare) {
  const std::string tolerance = "tolerance --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 2 --samples 5";
  EXPECT_NE(runHeneInProcess(tolerance + " --tol-G 0.1")
                .out.find("Tolerances (uniform, seed 1): G +-0.1 (percentage points)\n"),
            std::string::npos);
  EXPECT_NE(
      runHeneInProcess(tolerance + " --tol-G 0.1% --tol-L 5mm")
          .out.find("Tolerances (uniform, seed 1): L +-0.5 cm, G +-0.1 % of its value (+-0.002)\n"),
      std::string::npos);
}

// Designs all at one value of the swept input are drawn without a word from gnuplot.
TEST(CommandEdges, ARangeOfOneValueIsPlottedWithoutAWarning) {
  ASSERT_TRUE(hene::testing::gnuplotInstalled());
  const hene::testing::ScratchDirectory dir("edges");
  for (const char* swept : {"--R1 2 --Lr 50,50,50", "--R1 2,3 --Lr 50,50"}) {
    const Outcome plotted = runHene(std::string("sweep --D 0.2 --R2 5 --L 40 --G 1 ") + swept +
                                    " --plot '" + (dir / "dup.png").string() + "'");
    EXPECT_EQ(plotted.status, 0) << swept;
    EXPECT_EQ(plotted.err, "") << swept;
  }
}

TEST(CommandEdges, DashIsStandardOutput) {
  const hene::testing::ScratchDirectory dir("edges");
  const std::string out = (dir / "table.csv").string();
  const Outcome table = runHene("sweep " + kGood + " --out -");
  EXPECT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.out, runHene("sweep " + kGood).out);
  const std::string optimize =
      "optimize --D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --max-evals 20";
  const Outcome traced = runHene(optimize + " --trace - --out '" + out + "'");
  EXPECT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(traced.out.substr(0, 11), "D,R1,R2,L,L");
  EXPECT_EQ(std::count(traced.out.begin(), traced.out.end(), '\n'), 21);
  EXPECT_EQ(readFile(out), runHene(optimize).out);
}

}  // namespace
