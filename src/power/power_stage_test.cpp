#include "power/power_stage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/number_format.h"
#include "discharge/discharge_stage.h"
#include "frame/design_state.h"
#include "platform/memory_printer_port.h"
#include "platform/scripted_terminal.h"
#include "power/coupling_scan.h"
#include "power/power_headless.h"
#include "power/power_screens.h"
#include "power/power_test_support.h"
#include "power/power_texts.h"
#include "power/power_work.h"
#include "resonator/loss_tables.h"
#include "resonator/resonator_stage.h"

namespace hene {
namespace {

// The power stage on a scripted terminal; frames are the screens at every wait.
struct PowerDialogueTest : ::testing::Test {
  NavigationState run(const std::string& typed) {
    keys.str(typed);
    return runPowerStage(console, state, work);
  }
  using Frame = std::vector<std::u32string>;
  std::vector<Frame> frameList() const {
    std::vector<Frame> list;
    std::istringstream in(frames.str());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("=== screen ", 0) == 0) {
        list.emplace_back();
      } else {
        list.back().push_back(decodeUtf8(line));
      }
    }
    return list;
  }
  // Columns first.. of a row of a frame, as far as the text goes.
  static std::string cells(const Frame& frame, int row, int first, int length) {
    std::u32string text = frame.at(row - 1);
    text.resize(80, U' ');
    return encodeUtf8(text.substr(first - 1, length));
  }
  static std::string rowText(const Frame& frame, int row) { return encodeUtf8(frame.at(row - 1)); }

  DesignState state = testing::workedDesign();
  PowerWork work;
  std::istringstream keys;
  std::ostringstream frames;
  ScriptedTerminal terminal{keys, frames};
  MemoryPrinterPort printer;
  Console console{terminal, printer};
};

std::string trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(PowerDialogueTest, SingleModePassToTheElectrics) {
  // The counter the stage will show: the same pass without a screen.
  DesignState headlessState = testing::workedDesign();
  PowerWork headlessWork;
  runPowerHeadless(headlessState, headlessWork, 1, 2);

  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 3u);
  const Frame& prompt = list[0];
  EXPECT_EQ(cells(prompt, 3, 19, 36), std::string(power_text::stageTitle));
  EXPECT_EQ(cells(prompt, 8, 5, 58), std::string(power_text::lossPrompt2));

  const Frame& table = list[1];
  EXPECT_EQ(cells(table, 2, 22, 29), std::string(power_text::singleModeCheck));
  EXPECT_EQ(cells(table, 8, 1, 4), "T2,%");
  DesignState estimated = testing::workedDesign();
  estimated.G = 1;
  PowerWork estimateWork;
  setLosses(estimateWork, estimated);
  setLineConstants(estimateWork, estimated);
  startScan(estimateWork, estimated);
  EXPECT_EQ(cells(table, 8, 9, 5), formatUsing("#.###", 100 * double(estimated.T2)));
  EXPECT_EQ(cells(table, 10, 1, 5), "P,мВт");
  EXPECT_EQ(cells(table, 12, 20, 23), std::string(power_text::singleModeVerdict));
  EXPECT_EQ(cells(table, 14, 5, 50), std::string(power_text::regimeQuestion));
  EXPECT_EQ(cells(table, 15, 1, 3), "?  ");  // the frame is taken before the answer is typed
  EXPECT_EQ(cells(table, 20, 1, 42),
            std::string(19, ' ') + "Идут вычисления" + std::string(8, ' '));
  EXPECT_EQ(cells(table, 20, 43, 20),
            formatPlain(headlessWork.progressCount) +
                std::string(20 - formatPlain(headlessWork.progressCount).size(), ' '));

  const Frame& results = list[2];
  EXPECT_EQ(rowText(results, 1), std::string(65, '-'));
  EXPECT_EQ(cells(results, 4, 15, 21), std::string(power_text::resultsHeading));
  EXPECT_EQ(rowText(results, 6), std::string(11, ' ') + std::string(power_text::resultsSingleMode));
  EXPECT_EQ(cells(results, 8, 42, 6), formatUsing("##.###", state.P));
  EXPECT_EQ(cells(results, 10, 42, 6), formatUsing("#.####", 100 * double(state.T2)));
  EXPECT_EQ(rowText(results, 12), std::string(9, ' ') + std::string(power_text::modeCountLine) +
                                      trimmed(formatPlain(state.N)).insert(0, " "));
  EXPECT_EQ(rowText(results, 20),
            std::string(4, ' ') + trimmed(std::string(power_text::repeatChoice)));
  EXPECT_EQ(cells(results, 23, 1, 2), "? ");
  EXPECT_EQ(work.progressCount, 0);  // reset before the results were answered
  EXPECT_EQ(state.P, headlessState.P);
}

TEST_F(PowerDialogueTest, RejectedRegimeCarriesTheCounter) {
  EXPECT_EQ(run("1\n2\n"), NavigationState::ChangeInputs);
  EXPECT_GT(work.progressCount, 0);
  const float carried = work.progressCount;
  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  const std::string shown = trimmed(cells(list[3], 20, 43, 20));
  EXPECT_EQ(shown, trimmed(formatPlain(2 * double(carried))));  // the same pass once more
}

TEST_F(PowerDialogueTest, NegativeLossIsAskedAgain) {
  EXPECT_EQ(run("-5\n1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(rowText(list[1], 10), "    " + std::string(power_text::negativeLoss1));
  EXPECT_EQ(rowText(list[1], 11), "    " + std::string(power_text::negativeLoss2));
  EXPECT_EQ(trimmed(cells(list[1], 8, 5, 70)), std::string(power_text::lossPrompt2));
  EXPECT_EQ(state.G, 1);
}

TEST_F(PowerDialogueTest, TooManyModesOffersGAgainOrTheResonator) {
  keys.str("2\n");
  ConsolePowerDialogue dialogue(console);
  dialogue.intermediateScreen(false);
  EXPECT_EQ(dialogue.tooManyModes(), 2.0f);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(rowText(list[0], 12), " " + std::string(power_text::tooManyModes1));
  EXPECT_EQ(rowText(list[0], 14), "    " + std::string(power_text::changeLossChoice));
  EXPECT_EQ(rowText(list[0], 15), "    " + std::string(power_text::changeResonatorChoice));
  EXPECT_EQ(cells(list[0], 16, 1, 2), "? ");
}

TEST_F(PowerDialogueTest, UnsettledRelaxationOffersGAgainOrTheResonator) {
  work.sweepLimit = 1;
  work.relaxationCallBudget = 0;
  // G, the message, ENTER: G asked again; the same message, then 2.
  EXPECT_EQ(run("1\n\n1\n2\n"), NavigationState::ResonatorInput);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(rowText(list[1], 12), " " + std::string(power_text::unsettled1));
  EXPECT_EQ(cells(list[2], 8, 5, 58), std::string(power_text::lossPrompt2));
  EXPECT_EQ(rowText(list[3], 12), " " + std::string(power_text::unsettled1));
}

TEST_F(PowerDialogueTest, MultimodeHeadingAndTheLastColumns) {
  ConsolePowerDialogue dialogue(console);
  dialogue.intermediateScreen(true);
  EXPECT_EQ(console.screen().rowText(4),
            std::string(13, ' ') + std::string(power_text::multimodeHeading1));
  EXPECT_EQ(console.screen().rowText(6),
            std::string(22, ' ') + std::string(power_text::multimodeHeading3));
  EXPECT_EQ(console.screen().rowText(2), "");
  dialogue.tableColumnReady(70, 4.5, 1.25);  // the eleventh column wraps at the edge
  EXPECT_EQ(console.screen().rowText(9), "4.500");
  EXPECT_EQ(console.screen().rowText(11), " 1.25");
  dialogue.tableColumnReady(77, 4.75, 2.5);  // a twelfth: off the screen, not shown
  EXPECT_EQ(console.screen().rowText(8), "T2,%");
  EXPECT_EQ(console.screen().rowText(9), "4.500");
  EXPECT_EQ(console.screen().rowText(10), "P,мВт");
  EXPECT_EQ(console.screen().rowText(11), " 1.25");
}

// A 2.2 m resonator with 1 % harmful loss climbs through thirteen transmissions.
TEST_F(PowerDialogueTest, LongResonatorScanRunsPastTheScreen) {
  LossTables tables;
  loadLossTables(tables);
  keys.str("0.191\n\n5\n5\n186.2\n222.3\n\n");
  dischargeStage(console, state);
  ASSERT_EQ(resonatorStage(console, state, tables), NavigationState::Power);
  DesignState headlessState = state;
  PowerWork headlessWork;
  HeadlessPowerDialogue headless(1, 1, 0);
  ASSERT_EQ(runPowerFlow(headless, headlessState, headlessWork).stop, PowerStop::Results);
  ASSERT_GT(headless.columns(), 11 * headless.scans());

  keys.clear();
  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  EXPECT_EQ(state.P, headlessState.P);
  EXPECT_EQ(state.T2, headlessState.T2);
}

}  // namespace
}  // namespace hene
