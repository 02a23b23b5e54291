/*
 * Runs the optimize and tolerance commands in process and checks their status, output streams and
 * files. Name/value pairs are turned into an options struct by optionsFrom, and the wrappers
 * optimize and tolerance capture both streams in a CommandRunResult. boxOf and designOf supply a
 * working set of inputs that a test extends or overrides. The tests cover refused input, results
 * that do not depend on the number of jobs, a search without a feasible design, and the tolerance
 * report. Files go to a directory that the fixture makes and removes around each test.
 */
#include "optimize/optimize_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tolerance/tolerance_command.h"

namespace hene {
namespace {

namespace fs = std::filesystem;

struct CommandRunResult {
  int status;
  std::string out, err;
};

// Options from name/value pairs: --D ... --G, --tol-..., and the rest by name.
template <typename Options>
Options optionsFrom(const std::vector<std::pair<std::string, std::string>>& pairs);

// Fills the struct directly, without the command line's own parser. The values stay text, so
// number and range errors are left for the command to find. A name given twice keeps its last
// value, on which boxOf relies for its overrides.
template <>
OptimizeOptions optionsFrom(const std::vector<std::pair<std::string, std::string>>& pairs) {
  OptimizeOptions o;
  for (const auto& [name, value] : pairs) {
    bool input = false;
    for (int i = 0; i < kInputCount; ++i) {
      if (name == "--" + std::string(kInputNames[std::size_t(i)])) {
        o.inputs[std::size_t(i)] = value;
        input = true;
      }
    }
    if (input) continue;
    // The chain ends in plotFile without comparing the name, so --plot is the case left over.
    // Another option used in a test needs its own branch here, or its value would be taken as the
    // plot's path.
    std::optional<std::string>* target = name == "--maximize"      ? &o.maximize
                                         : name == "--regime"      ? &o.regime
                                         : name == "--max-modes"   ? &o.maxModes
                                         : name == "--max-voltage" ? &o.maxVoltage
                                         : name == "--max-pump"    ? &o.maxPump
                                         : name == "--max-evals"   ? &o.maxEvals
                                         : name == "--seed"        ? &o.seed
                                         : name == "--jobs"        ? &o.jobs
                                         : name == "--out"         ? &o.outFile
                                         : name == "--trace"       ? &o.traceFile
                                                                   : &o.plotFile;
    *target = value;
  }
  return o;
}

// Differs from the optimize version in that each input has two names: --R1 sets the value and
// --tol-R1 its tolerance, both at the same index.
template <>
ToleranceOptions optionsFrom(const std::vector<std::pair<std::string, std::string>>& pairs) {
  ToleranceOptions o;
  for (const auto& [name, value] : pairs) {
    bool input = false;
    for (int i = 0; i < kInputCount; ++i) {
      const std::string inputName(kInputNames[std::size_t(i)]);
      if (name == "--" + inputName) o.inputs[std::size_t(i)] = value;
      if (name == "--tol-" + inputName) o.tolerances[std::size_t(i)] = value;
      input = input || name == "--" + inputName || name == "--tol-" + inputName;
    }
    if (input) continue;
    // A switch without a meaningful value: the second half of its pair is ignored, and it must be
    // handled before the chain, which would store that text as the plot's path.
    if (name == "--normal") {
      o.normal = true;
      continue;
    }
    std::optional<std::string>* target = name == "--samples" ? &o.samples
                                         : name == "--seed"  ? &o.seed
                                         : name == "--jobs"  ? &o.jobs
                                         : name == "--out"   ? &o.outFile
                                                             : &o.plotFile;
    *target = value;
  }
  return o;
}

// The command writes into string streams, so a test can compare the exact text of standard output
// and standard error.
CommandRunResult optimize(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::ostringstream out, err;
  const int status = runOptimizeCommand(optionsFrom<OptimizeOptions>(pairs), out, err, false);
  return {status, out.str(), err.str()};
}

CommandRunResult tolerance(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::ostringstream out, err;
  const int status = runToleranceCommand(optionsFrom<ToleranceOptions>(pairs), out, err, false);
  return {status, out.str(), err.str()};
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Two inputs are free, D and Lr; the other four are held. The additions come last, so {"--D",
// "0.2"} in `more` replaces the box of D and holds it.
Pairs boxOf(const Pairs& more = {}) {
  Pairs pairs = {{"--D", "0.1:0.5"}, {"--R1", "2"},      {"--R2", "1000"},
                 {"--L", "30"},      {"--Lr", "35:100"}, {"--G", "1"}};
  pairs.insert(pairs.end(), more.begin(), more.end());
  return pairs;
}

// A single design with no free input, as the tolerance command takes one value per input. Its tube
// leaves 39.9 - 30 = 9.9 cm of the resonator, far more than the 0.5 cm tolerances on both lengths
// can use up.
Pairs designOf(const Pairs& more = {}) {
  Pairs pairs = {{"--D", "0.15"}, {"--R1", "2"},    {"--R2", "1000"},
                 {"--L", "30"},   {"--Lr", "39.9"}, {"--G", "1"}};
  pairs.insert(pairs.end(), more.begin(), more.end());
  return pairs;
}

std::string readFile(const fs::path& path) {
  // Binary mode keeps line ends as written, so comparisons are byte for byte. A file that cannot
  // be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("hene-optimize-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(CommandTest, BadInputIsRefusedWithStatusTwoBeforeAnyWork) {
  struct Case {
    Pairs pairs;
    // A part of the message expected on standard error; it also labels the case when a check
    // fails.
    const char* told;
  };
  // Each case spoils one thing in a box that otherwise works, save the first, which gives D alone
  // and must be told of the first input missing. The case with D and Lr both held leaves nothing
  // to search. Utr is refused because the table of quantities has it as a word to minimize, not to
  // maximize.
  const Case optimizeCases[] = {
      {{{"--D", "0.1:0.5"}}, "no --R1"},
      {boxOf({{"--D", "0.5:0.1"}}), "--D: the box 0.5:0.1 is empty"},
      {boxOf({{"--Lr", "35:"}}), "is no box"},
      {boxOf({{"--Lr", "x:100"}}), "'x' is not a number"},
      {boxOf({{"--D", "0.2"}, {"--Lr", "40"}}), "every input is held"},
      {boxOf({{"--regime", "mono"}}), "--regime: 'mono' is unknown"},
      {boxOf({{"--maximize", "Utr"}}), "--maximize: 'Utr' is unknown"},
      {boxOf({{"--max-modes", "0"}}), "--max-modes"},
      {boxOf({{"--max-voltage", "-5"}}), "--max-voltage: '-5' is no number above 0"},
      {boxOf({{"--max-pump", "lots"}}), "--max-pump"},
      {boxOf({{"--max-evals", "0"}}), "--max-evals"},
      {boxOf({{"--max-evals", "5000000"}}), "--max-evals"},
      {boxOf({{"--seed", "-1"}}), "--seed"},
      {boxOf({{"--jobs", "0"}}), "--jobs"},
      {boxOf({{"--plot", path("p.pdf")}}), ".svg or .png"},
      {boxOf({{"--out", "/nonexistent/dir/out.csv"}}), "cannot write /nonexistent/dir/out.csv"},
      {boxOf({{"--trace", "/nonexistent/dir/t.csv"}}), "cannot write"},
  };
  for (const Case& c : optimizeCases) {
    SCOPED_TRACE(c.told);
    const CommandRunResult run = optimize(c.pairs);
    EXPECT_EQ(run.status, optimize_status::badInput);
    // Standard output must stay empty on a refusal, so that a caller who redirects it does not
    // take a message for a result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: hene optimize"), std::string::npos);
  }
  // The same checks for the other command. A tolerance may be a percentage or a plain number, so a
  // negative one is tried in both forms, and a box is refused where one value is wanted.
  const Case toleranceCases[] = {
      {{{"--D", "0.15"}}, "no --R1"},
      {designOf({{"--tol-R1", "-3%"}}), "--tol-R1: the tolerance -3% is below 0"},
      {designOf({{"--tol-L", "-0.5"}}), "--tol-L: the tolerance -0.5 is below 0"},
      {designOf({{"--tol-L", "half"}}), "--tol-L: 'half' is no tolerance"},
      {designOf({{"--Lr", "35:40"}}), "takes one value, not a box"},
      {designOf({{"--samples", "0"}}), "--samples"},
      {designOf({{"--plot", path("h.gif")}}), ".svg or .png"},
      {designOf({{"--out", "/nonexistent/dir/s.csv"}}), "cannot write"},
  };
  for (const Case& c : toleranceCases) {
    SCOPED_TRACE(c.told);
    const CommandRunResult run = tolerance(c.pairs);
    EXPECT_EQ(run.status, tolerance_status::badInput);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: hene tolerance"), std::string::npos);
  }
  // Covers the refused plot names p.pdf and h.gif too, which point into this directory.
  EXPECT_TRUE(fs::is_empty(dir_));  // no file begun
}

TEST_F(CommandTest, OptimizeWritesTheBestRowAndTheTraceTheSameWhateverTheJobs) {
  // The reference run: one job, with the result on standard output. The second run changes the
  // jobs and the destination of the row but keeps the seed and the number of evaluations, so the
  // results must agree.
  const CommandRunResult one = optimize(boxOf(
      {{"--max-evals", "300"}, {"--seed", "4"}, {"--jobs", "1"}, {"--trace", path("trace1.csv")}}));
  ASSERT_EQ(one.status, optimize_status::found) << one.err;
  const CommandRunResult many = optimize(boxOf({{"--max-evals", "300"},
                                                {"--seed", "4"},
                                                {"--jobs", "6"},
                                                {"--out", path("best.csv")},
                                                {"--trace", path("trace6.csv")}}));
  ASSERT_EQ(many.status, optimize_status::found) << many.err;
  EXPECT_EQ(many.out, "");
  // The row sent to a file must be the same bytes as the one sent to standard output.
  EXPECT_EQ(readFile(path("best.csv")), one.out);
  // Holds as long as the messages name neither the number of jobs nor the output paths, which
  // differ between the runs.
  EXPECT_EQ(many.err, one.err);
  const std::string trace = readFile(path("trace1.csv"));
  EXPECT_EQ(readFile(path("trace6.csv")), trace);

  std::istringstream table(one.out);
  std::string header, row, extra;
  std::getline(table, header);
  std::getline(table, row);
  // One header and one row; a third line would be an error.
  EXPECT_FALSE(std::getline(table, extra));
  EXPECT_TRUE(header.ends_with(",fault,evaluations,seed"));
  // The last two cells are the evaluations, 300, and the seed, 4.
  EXPECT_TRUE(row.ends_with(",300,4")) << row;
  EXPECT_NE(row.find(",accepted,"), std::string::npos);
  // The trace: a header and one row per evaluation, numbered; the best one among them.
  std::istringstream traceLines(trace);
  std::string line;
  std::getline(traceLines, line);
  EXPECT_TRUE(line.ends_with(",fault,evaluation,seed"));
  int rows = 0;
  bool bestSeen = false;
  // The trace ends its rows with the evaluation's own number instead of the total, so the last two
  // cells are cut off before comparing.
  const std::string bestCells = row.substr(0, row.rfind(",300,4"));
  while (std::getline(traceLines, line)) {
    ++rows;
    // The rows must be numbered from 1 in file order, even though several jobs may finish their
    // evaluations in another order.
    EXPECT_TRUE(line.ends_with("," + std::to_string(rows) + ",4")) << line;
    // The added comma makes the last compared cell end there, so a longer cell that merely starts
    // alike does not match.
    bestSeen = bestSeen || line.starts_with(bestCells + ",");
  }
  EXPECT_EQ(rows, 300);
  EXPECT_TRUE(bestSeen);
  EXPECT_NE(one.err.find("hene optimize: best P "), std::string::npos);
  EXPECT_NE(one.err.find("--D "), std::string::npos);
}

TEST_F(CommandTest, OptimizeTellsWhenNoDesignIsFeasible) {
  // A limit of 10 V is meant to be out of reach for each design tried. In scoreDesign the excess
  // for it reaches its cap of 50 at 510 V, as (510 - 10) / 10 = 50.
  const CommandRunResult run = optimize(boxOf({{"--max-evals", "100"}, {"--max-voltage", "10"}}));
  EXPECT_EQ(run.status, optimize_status::noFeasible);
  EXPECT_NE(run.err.find("no design in the box is feasible; the nearest (tube voltage over "
                         "--max-voltage)"),
            std::string::npos)
      << run.err;
  // The nearest design is still written as a row, with status 4 telling it from a success. It ends
  // in the 100 evaluations and seed 1, which applies as no --seed is given.
  EXPECT_NE(run.out.find(",100,1\n"), std::string::npos);
}

TEST_F(CommandTest, ToleranceReportsTheStudyAndWritesEverySample) {
  // Mixes percentages for the radii with plain numbers for the lengths and D, and leaves G without
  // a tolerance.
  const Pairs tolerances = {{"--tol-R1", "3%"},  {"--tol-R2", "3%"},   {"--tol-L", "0.5"},
                            {"--tol-Lr", "0.5"}, {"--tol-D", "0.005"}, {"--samples", "200"}};
  Pairs first = designOf(tolerances), second = designOf(tolerances);
  first.push_back({"--jobs", "1"});
  first.push_back({"--out", path("samples1.csv")});
  second.push_back({"--jobs", "4"});
  second.push_back({"--out", path("samples4.csv")});
  const CommandRunResult one = tolerance(first), four = tolerance(second);
  ASSERT_EQ(one.status, tolerance_status::done) << one.err;
  // The report must depend on neither the jobs nor the name of the sample file, both of which
  // differ here.
  EXPECT_EQ(four.out, one.out);
  const std::string samples = readFile(path("samples1.csv"));
  EXPECT_EQ(readFile(path("samples4.csv")), samples);
  // A header and 200 samples, each ended by a line break.
  EXPECT_EQ(std::count(samples.begin(), samples.end(), '\n'), 201);
  // The last sample carries its number, 200, and the seed, 1.
  EXPECT_NE(samples.find(",200,1\n"), std::string::npos);
  // The tolerances are reported in the order of the inputs, D first, although the options above
  // give D last. G is missing from that line, having no tolerance, yet its derivative dP/dG is
  // still reported.
  for (const char* expected :
       {"Nominal design: D 0.15 cm, R1 2 m, R2 1000 m, L 30 cm, Lr 39.9 cm, G 1 %\n",
        "  single-mode, P ",
        "Tolerances (uniform, seed 1): D +-0.005 cm, R1 +-3 %, R2 +-3 %, "
        "L +-0.5 cm, Lr +-0.5 cm\n",
        "Samples: 200\n", "  lasing:                ", "  in the nominal regime: ",
        "P of the lasing samples, mW: mean ", "  dP/dD    ", "  dP/dG    "}) {
    EXPECT_NE(one.out.find(expected), std::string::npos) << expected << "\n" << one.out;
  }
}

TEST_F(CommandTest, ZeroTolerancesReportTheNominalDesignInEverySample) {
  // A tolerance given as 0% must count the same as one not given, hence "none" below.
  const CommandRunResult run = tolerance(designOf({{"--samples", "10"}, {"--tol-R1", "0%"}}));
  ASSERT_EQ(run.status, tolerance_status::done);
  EXPECT_NE(run.out.find("Tolerances (uniform, seed 1): none\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  lasing:                10 of 10 (100.0 %)\n"), std::string::npos);
  EXPECT_NE(run.out.find("  in the nominal regime: 10 of 10 (100.0 %), single-mode\n"),
            std::string::npos);
  // The mean, minimum, percentiles and maximum are all the nominal power.
  const std::size_t at = run.out.find("  single-mode, P ") + 17;
  char six[32];
  // The nominal power is read back as a number and written again with six significant digits, the
  // form in which the statistics line shows its values; the two lines need not show the same
  // number of digits.
  std::snprintf(six, sizeof six, "%.6g", std::stod(run.out.substr(at, run.out.find(' ', at) - at)));
  const std::string p(six);
  // With identical samples each of these statistics falls on the one value, so any spread here
  // would mean that a sample had moved off the nominal design.
  EXPECT_NE(run.out.find("mW: mean " + p + ", min " + p + ", 5 % " + p + ", 50 % " + p + ", 95 % " +
                         p + ", max " + p + "\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace hene
