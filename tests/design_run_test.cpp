#include "design/design_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "design/result_csv.h"
#include "dialogue/program.h"
#include "test_support.h"

namespace hene {
namespace {

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out(1);
  for (const char c : row) {
    if (c == ',') {
      out.emplace_back();
    } else if (c != '\n') {
      out.back().push_back(c);
    }
  }
  return out;
}

// A design that faults part-way through the resonator stage keeps in its row
// every value the dialogue had stored before the fault, as the dialogue
// stored it, and leaves empty the ones it had not.
TEST(DesignRun, AFaultPartWayKeepsWhatTheDialogueHadStored) {
  struct Case {
    const char* what;
    DesignInputs inputs;
    const char* keys;          // the dialogue up to the fault
    std::vector<bool> stored;  // g1, g2, fresnelNumber, Dp, theta, loss00, loss01
  };
  const Case cases[] = {
      {"R2 = 0: g2 divides by 0",
       {0.2f, 5, 0, 50, 60, 1},
       "\n0.2\n\n5\n0\n50\n60\n",
       {true, false, false, false, false, false, false}},
      {"L = 0: the mode area is 0/0",
       {0.2f, 5, 5, 0, 60, 1},
       "\n0.2\n\n5\n5\n0\n60\n",
       {true, true, true, false, false, false, false}},
      {"a fault in the TEM01 loss",
       {0.3f, 10, 10, 500, 600, 0},
       "\n0.3\n\n10\n10\n500\n600\n",
       {true, true, true, true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ConsoleRig rig(c.keys);
    DesignState dialogue;
    ASSERT_EQ(int(runProgram(rig.terminal, rig.printer, dialogue)), int(RunOutcome::Fault));

    const DesignResult sweep = runDesign(c.inputs);
    ASSERT_EQ(sweep.verdict, DesignVerdict::Fault);
    std::string row;
    appendCsvRow(row, sweep);
    const std::vector<std::string> got = cells(row);
    const float values[] = {dialogue.g1,    dialogue.g2,     dialogue.fresnelNumber, dialogue.Dp,
                            dialogue.theta, dialogue.loss00, dialogue.loss01};
    for (std::size_t k = 0; k < c.stored.size(); ++k) {
      EXPECT_EQ(got.at(11 + k), c.stored[k] ? shortest(values[k]) : "") << "cell " << k;
    }
  }
}

}  // namespace
}  // namespace hene
