// The optimum typed into the dialogue: the inputs `hene optimize` prints are
// typed at the dialogue's prompts, and the dialogue's record must give the
// printed row bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/exit_statuses.h"
#include "cli/optimize_command.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "dialogue/program.h"
#include "electrics/electrical_parameters.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace {

using namespace hene;

std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> result;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, ',')) result.push_back(cell);
  return result;
}

TEST(OptimizeAgainstDialogue, ThePrintedOptimumTypedIntoTheDialogueGivesThePrintedRow) {
  struct Case {
    std::array<const char*, kInputCount> inputs;
    const char* regime;
  };
  const Case cases[] = {
      {{"0.1:0.5", "0.5:10", "0.5:1000", "30", "35:100", "1"}, "any"},
      {{"0.1:0.5", "0.5:10", "0.5:1000", "30", "35:100", "1"}, "single"},
      {{"0.1:0.4", "1:5", "1:20", "100", "105:150", "0.5"}, "any"},
  };
  for (const Case& c : cases) {
    OptimizeOptions options;
    for (int input = 0; input < kInputCount; ++input) {
      options.inputs[std::size_t(input)] = c.inputs[std::size_t(input)];
    }
    options.regime = c.regime;
    options.maxEvals = "600";
    options.model = "converged";  // the dialogue's row is the point; the eigenmodes cost
    options.jobs = "3";
    std::ostringstream out, err;
    ASSERT_EQ(runOptimizeCommand(options, {out, err, false}), batch_status::done) << err.str();
    std::istringstream table(out.str());
    std::string header, row;
    std::getline(table, header);
    std::getline(table, row);
    const std::vector<std::string> printed = cells(row);
    ASSERT_GE(printed.size(), std::size_t(kInputCount));
    SCOPED_TRACE(row);

    // The title, D, the discharge results, R1, R2, L, Lr, the resonator
    // results, G, 1 at the regime question, the power results, the menu.
    std::string keys = "\n" + printed[0] + "\n\n";
    for (int input = 1; input <= 4; ++input) keys += printed[std::size_t(input)] + "\n";
    keys += "\n" + printed[5] + "\n1\n\n\n";
    hene::testing::ConsoleRig rig(keys);
    DesignState dialogue;
    ASSERT_EQ(int(runProgram(rig.terminal, rig.printer, dialogue)), int(RunOutcome::Finished));

    // The row the dialogue's record gives (the stages reached as the run says).
    DesignInputs typed;
    for (int input = 0; input < kInputCount; ++input) {
      typed[input] = std::stof(printed[std::size_t(input)]);
    }
    DesignResult fromDialogue = runDesign(typed);
    ASSERT_EQ(fromDialogue.verdict, DesignVerdict::Accepted);
    fromDialogue.state = dialogue;
    fromDialogue.Fk = cathodeArea(dialogue.Ir);
    // The cells after the design's own are the search's.
    const std::size_t designCells = cells(csvHeader()).size();
    std::string searchCells;
    for (std::size_t k = designCells; k < printed.size(); ++k) searchCells += "," + printed[k];
    std::string expected;
    appendCsvRowWith(expected, fromDialogue, searchCells);
    EXPECT_EQ(row + "\n", expected);
  }
}

}  // namespace
