// `hene design` as a program: its CSV line is the sweep's line for the same
// inputs (and the sweep's is the dialogue's record, tests/sweep_dialogue_test),
// its JSON is the sweep's JSON Lines object, bad input is status 2 with nothing
// on standard output, a failed write status 1 with the system's reason.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/command_test_support.h"
#include "cli/design_cli.h"
#include "cli/optimize_cli.h"
#include "cli/sweep_cli.h"
#include "cli/tolerance_cli.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using hene::testing::readFile;

using hene::testing::Outcome;
using hene::testing::runHene;

// `hene WORDS` run in this process (the words split at blanks): what is under
// test is the command's reading of them, not the shell's.
Outcome runInProcess(const std::string& words) {
  // The first word picks the command and the rest are its arguments. Quotes mean nothing here, so
  // an argument with a blank in it cannot be given this way.
  std::istringstream split(words);
  std::string name, word;
  split >> name;
  std::vector<std::string> arguments;
  while (split >> word) arguments.push_back(word);
  const std::pair<const char*, void (*)(CLI::App&, hene::CommandRun&)> commands[] = {
      {"design", hene::addDesignCommand},
      {"sweep", hene::addSweepCommand},
      {"optimize", hene::addOptimizeCommand},
      {"tolerance", hene::addToleranceCommand}};
  for (const auto& [command, add] : commands) {
    if (name == command) return hene::testing::runCommand(add, command, arguments);
  }
  // ADD_FAILURE records the failure without leaving the function, so an Outcome still has to be
  // returned.
  ADD_FAILURE() << "no command " << name;
  return {};
}

// Inputs that end at every stage, a fault and both regimes among them.
const char* const kDesigns[] = {
    "--D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1",
    "--D 0.05 --R1 0.2 --R2 0.3 --L 10 --Lr 10 --G 1",
    "--D -1 --R1 1 --R2 1 --L 1 --Lr 1 --G 1",
    "--D 0.2 --R1 1 --R2 5 --L 100 --Lr 120 --G 1",
    "--D 0.03 --R1 0.2 --R2 0.3 --L 10 --Lr 40 --G 1",
    "--D 0.04 --R1 1000 --R2 0.3 --L 10 --Lr 10 --G 1",
    "--D 0.04 --R1 0.2 --R2 1 --L 10 --Lr 10 --G 1",
    "--D 0.04 --R1 0.2 --R2 0.3 --L 10 --Lr 10 --G 1",
    "--D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G -200",
    "--D 0 --R1 1 --R2 1 --L 1 --Lr 1 --G 1",
    "--D 2e-1 --R1 0 --R2 1 --L 1 --Lr 1 --G 1",
    "--D 0.2 --R1 1.6 --R2 0.905 --L 200.4 --Lr 250.5 --G 1",
    "--D 0.2 --R1 1 --R2 0 --L 1 --Lr 1 --G 1",
};

TEST(DesignProgram, TheCsvAndJsonAreTheSweepsForTheSameInputs) {
  for (const char* design : kDesigns) {
    const Outcome csv = runHene(std::string("design --format csv ") + design);
    // Status 0 is asked of the faulting designs too: a fault is a result with its own verdict, not
    // bad input.
    ASSERT_EQ(csv.status, 0) << design << csv.err;
    EXPECT_EQ(csv.err, "");
    const Outcome table = runHene(std::string("sweep ") + design);
    ASSERT_EQ(table.status, 0) << design << table.err;
    // Compared byte for byte, the header line included: a sweep over single values is a table of
    // one row.
    EXPECT_EQ(csv.out, table.out) << design;

    const Outcome json = runHene(std::string("design --format json ") + design);
    ASSERT_EQ(json.status, 0) << design;
    const Outcome lines = runHene(std::string("sweep --format jsonl --jobs 2 ") + design);
    ASSERT_EQ(lines.status, 0) << design;
    ASSERT_EQ(std::count(lines.out.begin(), lines.out.end(), '\n'), 1) << lines.out;
    // ordered_json keeps the keys as they were written and compares their order too, so two
    // objects with the same members in another order would fail here.
    EXPECT_EQ(nlohmann::ordered_json::parse(json.out), nlohmann::ordered_json::parse(lines.out))
        << design;
    // The indented object read back gives the one-line object.
    EXPECT_EQ(nlohmann::ordered_json::parse(json.out).dump() + "\n", lines.out) << design;

    const Outcome text = runHene(std::string("design ") + design);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out.rfind("Design D = ", 0), 0u) << text.out;
  }
}

TEST(DesignProgram, JsonLinesOneObjectADesignInTheTablesOrder) {
  const std::string grid = "--D 0.1,0.2 --R1 0.5,2 --R2 5 --L 40 --Lr 20:200:60 --G 0,1";
  // Lr 20:200:60 stands for 20, 80, 140 and 200, so the grid has 2 * 2 * 4 * 2 = 32 designs. The
  // two runs use different numbers of jobs because the order must not depend on them.
  const Outcome table = runHene("sweep --jobs 3 " + grid);
  const Outcome lines = runHene("sweep --format jsonl --jobs 5 " + grid);
  ASSERT_EQ(lines.status, 0) << lines.err;
  std::istringstream rows(table.out), objects(lines.out);
  std::string row, object;
  std::getline(rows, row);  // the header
  int count = 0;
  while (std::getline(rows, row)) {
    ASSERT_TRUE(std::getline(objects, object));
    const auto parsed = nlohmann::ordered_json::parse(object);
    const std::string verdict = parsed["verdict"];
    // The comma on either side makes the verdict match a whole cell, not a part of a longer one.
    EXPECT_NE(row.find("," + verdict + ","), std::string::npos) << row << "\n" << object;
    // D is the first cell. The JSON must spell it as the CSV does: 0.1, not the float widened to
    // 0.10000000149011612.
    EXPECT_EQ(row.substr(0, row.find(',')), parsed["inputs"]["D"]["value"].dump()) << row;
    ++count;
  }
  // Without the count, a table with no rows would pass the loop unchecked; the line after it makes
  // sure no object is left over.
  EXPECT_EQ(count, 2 * 2 * 4 * 2);
  EXPECT_FALSE(std::getline(objects, object));
}

TEST(DesignProgram, BadInputIsStatusTwoAndNothingIsWritten) {
  // Has no --G, so that a case can leave it out, spoil it or give it twice.
  const std::string good = "--D 0.2 --R1 2 --R2 5 --L 40 --Lr 50";
  const std::pair<std::string, std::string> cases[] = {
      {"design " + good, "hene design: no --G: a design needs every input\n"},
      {"design " + good + " --G 1,2",
       "hene design: option --G: '1,2' is a list or a range; a design takes one value (hene "
       "sweep runs many)\n"},
      {"design " + good + " --G 1x",
       "hene design: option --G: unknown unit 'x' in '1x': G takes % (a bare number is in %)\n"},
      {"design " + good + " --G 1 --format xml",
       "hene design: option --format: 'xml' is no format: text, csv or json\n"},
      {"design " + good + " --G 1 --G 2", "hene design: option --G given twice\n"},
      {"sweep " + good + " --G 1 --format json",
       "hene sweep: option --format: 'json' is no format: csv or jsonl\n"},
      {"design " + good + " --G 1 --model exact",
       "hene design: option --model: 'exact' is no model: dialogue|converged|both|physical|all\n"},
      {"sweep " + good + " --G 1 --model Converged",
       "hene sweep: option --model: 'Converged' is no model: "
       "dialogue|converged|both|physical|all\n"},
      {"optimize --D 0.2 --R1 1:10 --R2 5 --L 40 --Lr 50 --G 1 --model both",
       "hene optimize: --model 'both': physical, converged or dialogue (a study ranks by one "
       "model)\n"},
      {"tolerance " + good + " --G 1 --model both",
       "hene tolerance: --model 'both': physical, converged or dialogue (a study ranks by one "
       "model)\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const Outcome run = runInProcess(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    // Takes the first line with its newline. If there is none, npos + 1 wraps to 0 and the empty
    // string fails the comparison instead of throwing.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), message) << arguments;
    EXPECT_NE(run.err.find("usage: hene "), std::string::npos) << run.err;
  }
}

TEST(DesignProgram, InputsWithUnitsAreTheNumbersTypedInTheInputsOwnUnits) {
  const Outcome bare = runHene("sweep --D 0.2 --R1 0.5,2 --R2 5 --L 40 --Lr 20:30:5 --G 1");
  // R1 is in m and the other lengths in cm, so 500mm is 0.5 for R1 and 0.4m is 40 for L. Each part
  // of a range carries its own unit: 20cm:300mm:5cm is 20:30:5, that is 20, 25 and 30.
  const Outcome units =
      runHene("sweep --D 2mm --R1 500mm,2m --R2 500cm --L 0.4m --Lr 20cm:300mm:5cm --G 1%");
  EXPECT_EQ(units.status, 0) << units.err;
  EXPECT_EQ(units.out, bare.out);
  // The CSV repeats the inputs, so 2mm has to come out as 0.2 there as well as give the same
  // results.
  EXPECT_EQ(runHene("design --D 2mm --R1 2 --R2 5 --L 40 --Lr 50 --G 1 --format csv").out,
            runHene("design --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1 --format csv").out);
}

TEST(DesignProgram, AFailedWriteIsStatusOneWithTheReason) {
  // On Linux, writing to /dev/full fails with ENOSPC, whose system text ends the message. Status 1
  // keeps this apart from the 2 of bad input.
  const Outcome run = runHene("design --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1", "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "hene design: cannot write the design: No space left on device\n");
}

class DesignSheetProgram : public hene::testing::ScratchDirectoryTest {};

TEST_F(DesignSheetProgram, EveryKindOfDesignDrawsItsSheetBesideTheUnchangedText) {
  // A machine without gnuplot fails this test; it is not skipped.
  ASSERT_TRUE(hene::testing::gnuplotInstalled());
  for (const char* design : kDesigns) {
    const std::string line = std::string("hene design ") + design;
    // Joined by &&, the drawing run starts only if the plain one succeeded, so one status of 0
    // covers both. The two texts go to separate files to be compared below.
    ASSERT_EQ(run(line + " > plain.txt && " + line + " --plot sheet.svg > drawn.txt"), 0)
        << design << ": " << errors();
    EXPECT_EQ(errors(), "") << design;
    EXPECT_EQ(readFile(dir_ / "drawn.txt"), readFile(dir_ / "plain.txt")) << design;
    EXPECT_NE(readFile(dir_ / "sheet.svg").find("hene design sheet"), std::string::npos) << design;
  }
  EXPECT_EQ(run(std::string("hene design ") + kDesigns[0] + " --plot sheet.pdf"), 2);
  EXPECT_NE(errors().find("--plot sheet.pdf: the file must end in .svg or .png"), std::string::npos)
      << errors();
}

TEST(DesignProgram, HelpTellsAboutTheDesign) {
  const Outcome help = runHene("--help");
  // The newline and the two blanks tie the match to an entry in the list of commands; the word
  // design elsewhere in the help would not do.
  EXPECT_NE(help.out.find("\n  design "), std::string::npos) << help.out;
  const Outcome designHelp = runHene("design --help");
  EXPECT_EQ(designHelp.status, 0);
  EXPECT_EQ(designHelp.out.rfind("usage: hene design --D V", 0), 0u) << designHelp.out;
  EXPECT_NE(designHelp.out.find("--format text|csv|json"), std::string::npos);
  EXPECT_NE(runHene("sweep --help").out.find("--format csv|jsonl"), std::string::npos);
}

}  // namespace
