/*
 * Drives the optimize subcommand from its argument list to its exit status and texts, checking
 * what someone at the terminal or a script would see. Each test hands arguments to optimize(),
 * usually built by box(), and then looks at the status, out and err of the Outcome. Files are
 * named by the fixture's path(), so they land in its scratch directory. Messages are mostly
 * matched as substrings, which ties the tests to their key words and not to the full text.
 */
#include "cli/optimize_cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "base/exit_statuses.h"
#include "cli/command_test_support.h"
#include "cli/optimize_command.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;
using hene::testing::Outcome;
using hene::testing::readFile;

// `hene optimize ARGUMENTS`, from the command line on.
Outcome optimize(std::vector<std::string> arguments) {
  return hene::testing::runCommand(addOptimizeCommand, "optimize", std::move(arguments));
}

// The bore and resonator length free, the rest held; other options, or inputs in place of these.
std::vector<std::string> box(const std::vector<std::string>& more = {}) {
  // A name given in `more` takes the place of the default here. With --D 0.2 and --Lr 40 no box is
  // left, which is how the "every input is held" case below comes about.
  return hene::testing::withOptions(
      {"--D", "0.1:0.5", "--R1", "2", "--R2", "1000", "--L", "30", "--Lr", "35:100", "--G", "1"},
      more);
}

class OptimizeCommandTest : public hene::testing::ScratchDirectoryTest {};

// Each case must be refused for its own reason: status 2, nothing on standard output, and its
// message and the usage line on standard error.
TEST_F(OptimizeCommandTest, BadInputIsRefusedWithStatusTwoBeforeAnyWork) {
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  // Apart from its one mistake a case has to be valid, or another check would answer first. So
  // --min-yield 1.5 comes with --tol-D, since without tolerances it would be refused like the 0.9
  // above it.
  const Case cases[] = {
      {{"--D", "0.1:0.5"}, "no --R1"},
      {box({"--D", "0.5:0.1"}), "--D: the box 0.5:0.1 is empty"},
      {box({"--Lr", "35:"}), "is no box"},
      {box({"--Lr", "x:100"}), "'x' is not a number"},
      {box({"--D", "0.2", "--Lr", "40"}), "every input is held"},
      {box({"--max-current", "5"}), "unknown option --max-current"},
      {box({"--regime", "mono"}), "--regime: 'mono' is unknown"},
      {box({"--maximize", "Utr"}),
       "--maximize: 'Utr' is unknown; it takes P, efficiency, Pmin, P05 or yield"},
      {box({"--minimize", "P"}), "--minimize: 'P' is unknown; it takes L, Lr, Pn or Utr"},
      {box({"--maximize", "P", "--minimize", "L"}), "ask for one of them"},
      {box({"--maximize", "P05"}), "the tolerance samples need tolerances"},
      {box({"--min-yield", "0.9"}), "the tolerance samples need tolerances"},
      {box({"--min-yield", "1.5", "--tol-D", "1%"}), "--min-yield: '1.5' is a share"},
      {box({"--min-margin", "0.5"}), "--min-margin: '0.5' leaves no design"},
      {box({"--min-clearance", "-1"}), "--min-clearance: '-1' is no number of at least 0"},
      {box({"--tol-R1", "x"}), "--tol-R1: 'x' is no tolerance"},
      {box({"--front", "P"}), "--front: 'P' is unknown"},
      {box({"--front-points", "4"}), "--front-points: it sets the points of --front"},
      {box({"--front", "Pn", "--front-points", "1"}), "--front-points"},
      {box({"--front", "Pn", "--maximize", "P"}), "leave out --maximize"},
      {box({"--front", "Pn", "--trace", path("t.csv")}), "--trace: not with --front"},
      {box({"--max-modes", "0"}), "--max-modes"},
      {box({"--max-voltage", "-5"}), "--max-voltage: '-5' is no number above 0"},
      {box({"--max-pump", "lots"}), "--max-pump"},
      {box({"--max-evals", "0"}), "--max-evals"},
      {box({"--max-evals", "5000000"}), "--max-evals"},
      {box({"--seed", "-1"}), "--seed"},
      {box({"--jobs", "0"}), "--jobs"},
      {box({"--plot", path("p.pdf")}), ".svg or .png"},
      {box({"--out", "/nonexistent/dir/out.csv"}), "cannot write /nonexistent/dir/out.csv"},
      {box({"--trace", "/nonexistent/dir/t.csv"}), "cannot write"},
      {box({"--out", path("a.csv"), "--trace", path("a.csv")}),
       "--out and --trace name the same file"},
  };
  for (const Case& c : cases) {
    // The cases share one loop body, so a failure would not tell which of them broke without this.
    SCOPED_TRACE(c.told);
    const Outcome run = optimize(c.arguments);
    EXPECT_EQ(run.status, 2);
    // A script that reads the table from standard output must not get half a table or a message
    // there.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: hene optimize"), std::string::npos);
  }
  // Looked at once, after the loop, so a file or temporary file left by whichever case fails it,
  // the ones naming a.csv, t.csv or p.pdf included.
  EXPECT_TRUE(fs::is_empty(dir_));  // no file begun
}

// Runs the same search with one thread and with six, and compares table, summary and trace byte
// for byte. It then takes the single-thread texts apart, which by that equality speaks for both.
TEST_F(OptimizeCommandTest, WritesTheBestRowAndTheTraceTheSameWhateverTheJobs) {
  // On the converged model, for speed: wide bores' eigenmodes cost the
  // physical model tenths of a second (the tolerance command's test has its columns).
  const Outcome one = optimize(box({"--max-evals", "300", "--seed", "4", "--jobs", "1", "--trace",
                                    path("trace1.csv"), "--model", "converged"}));
  ASSERT_EQ(one.status, batch_status::done) << one.err;
  const Outcome many =
      optimize(box({"--max-evals", "300", "--seed", "4", "--jobs", "6", "--out", path("best.csv"),
                    "--trace", path("trace6.csv"), "--model", "converged"}));
  ASSERT_EQ(many.status, batch_status::done) << many.err;
  // With --out the table goes to the file alone. The next line compares that file with what the
  // first run sent to standard output.
  EXPECT_EQ(many.out, "");
  EXPECT_EQ(readFile(path("best.csv")), one.out);
  EXPECT_EQ(many.err, one.err);
  const std::string trace = readFile(path("trace1.csv"));
  EXPECT_EQ(readFile(path("trace6.csv")), trace);

  std::istringstream table(one.out);
  std::string header, row, extra;
  std::getline(table, header);
  std::getline(table, row);
  // A header and one row is the whole table, so a third read must fail.
  EXPECT_FALSE(std::getline(table, extra));
  // Today's columns keep their place; the search's own come after them, then
  // the converged model's (the model the search ranks by).
  const std::string converged =
      ",verdictc,regimec,Pc,T2c,Nc,PdriftMin,PdriftMean,PdriftMax,efficiencyc";
  EXPECT_TRUE(header.ends_with(
      ",fault,evaluations,seed,feasible,failing,clearance,margin,P05,yield,agreement,stop" +
      converged));
  // The evaluations the search took (at most its budget), the seed, feasible.
  const std::size_t searchCells = row.find(",4,true,,");
  // The needle is seed 4, feasible true and an empty failing cell. The position found is that of
  // the comma before the seed.
  ASSERT_NE(searchCells, std::string::npos) << row;
  // The evaluation count is the cell before the seed. In "...,287,4,true,," the search backwards
  // starts just left of the comma before 4, finds the comma before 287, and the +1 steps onto the
  // 2.
  const std::size_t evaluationsAt = row.rfind(',', searchCells - 1) + 1;
  EXPECT_LE(std::stoi(row.substr(evaluationsAt, searchCells - evaluationsAt)), 300) << row;
  EXPECT_NE(row.find(",accepted,"), std::string::npos);
  // The trace: a header and one numbered row per evaluation, the best among them.
  std::istringstream traceLines(trace);
  std::string line;
  std::getline(traceLines, line);
  EXPECT_TRUE(line.ends_with(",fault,evaluation,seed,feasible,failing,clearance,margin,P05,yield" +
                             converged));
  int rows = 0;
  bool bestSeen = false;
  // The cells D to fault, without the comma after them. Trace rows begin with the same columns, so
  // the best design can be found there by its prefix.
  const std::string bestCells = row.substr(0, evaluationsAt - 1);
  while (std::getline(traceLines, line)) {
    ++rows;
    // Rows count from 1 without a gap and in order: the seventh must hold ",7,4,", its number and
    // then the seed.
    EXPECT_NE(line.find("," + std::to_string(rows) + ",4,"), std::string::npos) << line;
    // The added comma ends the last cell compared, so a longer cell that merely begins alike does
    // not match.
    bestSeen = bestSeen || line.starts_with(bestCells + ",");
  }
  EXPECT_LE(rows, 300);
  EXPECT_TRUE(bestSeen);
  // The summary names the inputs as options to type again.
  const std::string inputs = "--D " + row.substr(0, row.find(','));
  EXPECT_NE(one.err.find("hene optimize: best P "), std::string::npos);
  // D is the row's first cell, so the summary must print it with the same digits as the table. The
  // value after --Lr is left open because the search picks it.
  EXPECT_NE(one.err.find(inputs + " --R1 2 --R2 1000 --L 30 --Lr "), std::string::npos) << one.err;
}

// A limit of 10 on the voltage rules out the whole box, yet the run must still write the nearest
// design and name the limit it breaks.
TEST_F(OptimizeCommandTest, TellsWhenNoDesignIsFeasibleTheNearestAndTheHardestLimit) {
  const Outcome run =
      optimize(box({"--max-evals", "100", "--max-voltage", "10", "--model", "converged"}));
  // Finding nothing feasible has a status of its own, so a script can tell it from bad input and
  // from a failed write.
  EXPECT_EQ(run.status, batch_status::noFeasible);
  EXPECT_NE(run.err.find("no design in the box is feasible; the nearest (tube voltage over "
                         "--max-voltage)"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("  hardest to meet: Utr (broken by "), std::string::npos) << run.err;
  // No --seed is given, so the 1 is the default seed. After it come feasible false and the limit
  // broken most.
  EXPECT_NE(run.out.find(",1,false,Utr,"), std::string::npos) << run.out;
}

// Help is a successful run: status 0, and the text on standard output rather than standard error.
TEST_F(OptimizeCommandTest, HelpShowsTheOptionsAndAnExample) {
  const Outcome run = optimize({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* expected :
       {"usage: hene optimize", "--regime single|multi|any", "--max-pump W", "--trace FILE",
        "--minimize L|Lr|Pn|Utr", "--min-clearance CM", "--front Pn|Utr|efficiency|yield",
        "Example:\n  hene optimize --D 0.1:0.5", "Subplex", "Exit status: 0"}) {
    EXPECT_NE(run.out.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
}  // namespace hene
