/*
 * Drives the power stage with typed answers and compares the screens at each wait with the
 * expected rows. Most tests run the whole flow through the fixture; those for single screens call
 * the dialogue directly. Where a number depends on the computation, a run without a screen on an
 * equal design supplies the expected value, which also shows that drawing leaves the results
 * alone. Frames are indexed from 0, so table[9] is row 10, while the row lists count from 1.
 */
#include "power/power_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/number_format.h"
#include "discharge/discharge_screens.h"
#include "power/power_screens.h"
#include "power/power_test_support.h"
#include "power/power_work.h"
#include "resonator/resonator_screens.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using testing::cells;
using testing::Frame;
using testing::showsRows;

// The power stage on a scripted terminal; frames are the screens at every wait.
struct PowerDialogueTest : ::testing::Test {
  // May be called more than once in a test: the design, the work and the recorded frames carry on
  // from the call before.
  NavigationState run(const std::string& typed) {
    rig.type(typed);
    return runPowerStage(rig.console, state, work);
  }
  std::vector<Frame> frameList() const { return rig.frames(); }

  DesignState state = testing::workedDesign();
  PowerWork work;
  testing::ConsoleRig rig;
  // Must stay below rig, since members are initialised in the order of declaration.
  Console& console = rig.console;
};

// Takes the blanks off both ends, so that numbers compare without their padding; a text of blanks
// alone becomes empty.
std::string trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(PowerDialogueTest, SingleModePassToTheElectrics) {
  // The counter the stage will show: the same pass without a screen.
  DesignState headlessState = testing::workedDesign();
  PowerWork headlessWork;
  // The answer 2 rejects the regime, which ends the pass before the flow sets progressCount back
  // to 0. With 1 there would be no count left to compare.
  testing::runPowerScripted(headlessState, headlessWork, 1, 2);

  // G = 1, regime accepted, then ENTER, which is neither 1 nor 2 and so leads to the electrics.
  // Three waits make three frames.
  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 3u);
  const testing::Rows prompt = {
      {3, "                  Расчет мощности лазерного излучения."},
      {7, "    Введите величину вредных потерь (кроме дифракционных,потерь"},
      {8, "    на разъюстировку и пропускания выходного зеркала), %   G ="},
  };
  EXPECT_TRUE(showsRows(list[0], prompt));
  // The estimate (1 - e^(-0.5 * 0.232/0.02)) * (sqrt(0.02 * 0.232) - 0.02) =
  // 0.047972, one step of a fifth up, then two down.
  const Frame& table = list[1];
  // The step is 0.2 * 0.047972 = 0.009594: up once gives 5.757 %, down twice from there gives
  // 3.838 %.
  const testing::Rows tableRows = {
      {2, "                     Проверка режима работы лазера"},
      {3, ""},
      {4, "  Результаты промежуточных вычислений мощности излучения P для режима ТЕМоо"},
      {5, "       при различных коэффициентах пропускания выходного зеркала T2"},
      {6, "                   (чтобы вы не очень скучали )"},
      {8, "T2,%    4.797  5.757  3.838"},
      {12, "                   Режим одномодовый TEMoo"},
      {14, "    Если вас устраивает режим, введите 1,если нет - 2."},
      {15, "?"},  // the frame is taken before the answer is typed
  };
  EXPECT_TRUE(showsRows(table, tableRows));
  EXPECT_EQ(cells(table[9], 1, 8), "P,мВт   ");
  // The label fills columns 20 to 34. The nine blanks are columns 35 to 42, up to the print zone
  // at 43, and the blank before the number itself.
  EXPECT_EQ(table[19], "                   Идут вычисления         " +
                           trimmed(formatPlain(headlessWork.progressCount)));

  const Frame& results = list[2];
  // The transmission is the table's first column, 4.797, with one more decimal: here the estimate
  // itself came out best.
  const testing::Rows resultRows = {
      {1, "-----------------------------------------------------------------"},
      {4, "              Результаты вычислений"},
      {6, "           Режим ТЕМоо"},
      {10, "         Коэффициент пропускания,%  Т2 = 4.7972"},
      {12, "         Количество продольных мод  N = " + trimmed(formatPlain(state.N))},
      {20, "    Для повторения расчетов введите 1"},
      {21, "    Для изменения резонатора введите 2"},
      {22, "    Для завершения расчета нажмите ENTER"},
      {23, "?"},
  };
  EXPECT_TRUE(showsRows(results, resultRows));
  EXPECT_EQ(cells(results[7], 1, 41), "         Мощность излучения,  мВт    P = ");
  EXPECT_EQ(work.progressCount, 0);  // reset before the results were answered
  // Exact equality is meant. The power is settled by the scan, before the regime question, so the
  // rejected headless pass already holds the final value.
  EXPECT_EQ(state.P, headlessState.P);
}

// A rejected regime leaves the flow before the counter is reset, and a new pass does not reset it
// either, so the second pass counts on from the first.
TEST_F(PowerDialogueTest, RejectedRegimeCarriesTheCounter) {
  EXPECT_EQ(run("1\n2\n"), NavigationState::ChangeInputs);
  EXPECT_GT(work.progressCount, 0);
  const float carried = work.progressCount;
  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  // The first run left frames 0 and 1, the prompt and the table; frame 2 is the new prompt and
  // frame 3 the table of the second pass.
  const std::string shown = trimmed(cells(list[3][19], 43, 62));
  EXPECT_EQ(shown, trimmed(formatPlain(2 * double(carried))));  // the same pass once more
}

TEST_F(PowerDialogueTest, NegativeLossIsAskedAgain) {
  // The refused -5 costs one extra wait, hence four frames: the prompt, the prompt with the
  // message, the table and the results.
  EXPECT_EQ(run("-5\n1\n1\n\n"), NavigationState::Electrics);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 4u);
  const testing::Rows negativeLoss = {
      {8, "    на разъюстировку и пропускания выходного зеркала), %   G ="},  // asked again
      {10, "    Сумма потерь резонатора получается отрицательной,такие потери невозможны."},
      {11, "    Введите большее значение G."},
  };
  EXPECT_TRUE(showsRows(list[1], negativeLoss));
  EXPECT_EQ(state.G, 1);
}

TEST_F(PowerDialogueTest, TooManyModesOffersGAgainOrTheResonator) {
  rig.type("2\n");
  ConsolePowerDialogue dialogue(console);
  // The message does not clear the screen, so the table heading is put up first, as in the flow.
  dialogue.intermediateScreen(false);
  EXPECT_EQ(dialogue.tooManyModes(), 2.0f);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 1u);
  const testing::Rows tooManyModes = {
      {12, " Над порогом больше 51 продольной моды:расчет мощности невозможен."},
      {14, "    Для изменения потерь G нажмите ENTER"},
      {15, "    Для изменения R1,R2,L,Lr введите 2"},
      {16, "?"},
  };
  EXPECT_TRUE(showsRows(list[0], tooManyModes));
}

TEST_F(PowerDialogueTest, UnsettledRelaxationOffersGAgainOrTheResonator) {
  // Limits too tight for the worked design to settle. They stay in `work`, so the pass after the
  // second G fails in the same way.
  work.sweepLimit = 1;
  work.relaxationCallBudget = 0;
  // G, the message, ENTER: G asked again; the same message, then 2.
  EXPECT_EQ(run("1\n\n1\n2\n"), NavigationState::ResonatorInput);
  const auto list = frameList();
  ASSERT_EQ(list.size(), 4u);
  const std::string unsettled = " Интенсивности мод не устанавливаются:расчет мощности невозможен.";
  EXPECT_TRUE(showsRows(list[1], {{12, unsettled}}));
  EXPECT_TRUE(
      showsRows(list[2], {{8, "    на разъюстировку и пропускания выходного зеркала), %   G ="}}));
  EXPECT_TRUE(showsRows(list[3], {{12, unsettled}}));
}

TEST_F(PowerDialogueTest, MultimodeHeadingAndTheLastColumns) {
  ConsolePowerDialogue dialogue(console);
  dialogue.intermediateScreen(true);
  const testing::Rows heading = {
      {2, ""},
      {4, "             Результаты промежуточных вычислений мощности"},
      {5, "       при различных коэффициентах пропускания выходного зеркала"},
      {6, "                      ( многомодовый режим )"},
  };
  EXPECT_TRUE(showsRows(console.screen(), heading));
  // Columns are 7 apart, so the eleventh has tableColumn 70. Its transmission would start at
  // column 79, where five characters do not fit before the edge at 80, and the whole value moves
  // to row 9; the power moves from row 10 to row 11 likewise.
  dialogue.tableColumnReady(70, 4.5, 1.25);  // the eleventh column wraps at the edge
  EXPECT_EQ(console.screen().rowText(9), "4.500");
  EXPECT_EQ(console.screen().rowText(11), " 1.25");
  // 77 + 9 = 86 lies beyond column 80, so the call draws nothing and the four rows below keep what
  // they had.
  dialogue.tableColumnReady(77, 4.75, 2.5);  // a twelfth: off the screen, not shown
  EXPECT_EQ(console.screen().rowText(8), "T2,%");
  EXPECT_EQ(console.screen().rowText(9), "4.500");
  EXPECT_EQ(console.screen().rowText(10), "P,мВт");
  EXPECT_EQ(console.screen().rowText(11), " 1.25");
}

// A 2.2 m resonator with 1 % harmful loss climbs through thirteen transmissions.
TEST_F(PowerDialogueTest, LongResonatorScanRunsPastTheScreen) {
  rig.type("0.191\n\n5\n5\n186.2\n222.3\n\n");
  runDischargeStage(console, state);
  // The typed answers serve both earlier stages in turn; arriving at Power shows that they were
  // consumed as intended.
  ASSERT_EQ(runResonatorStage(console, state), NavigationState::Power);
  // Copied before the screen run changes the design, so both runs start from equal inputs.
  DesignState headlessState = state;
  PowerWork headlessWork;
  testing::ScriptedPowerDialogue headless(1, 1, 0);
  ASSERT_EQ(runPowerFlow(headless, headlessState, headlessWork).stop, PowerStop::Results);
  // More than eleven columns per scan on average means that at least one scan passed eleven: with
  // two scans, 23 columns cannot be split otherwise.
  ASSERT_GT(headless.columns(), 11 * headless.scans());

  // Three answers do even if the verdict is multimode, because the re-scan goes to the results
  // without asking about the regime again.
  EXPECT_EQ(run("1\n1\n\n"), NavigationState::Electrics);
  // Columns left off the screen must still count in the search for the best transmission, so P and
  // T2 have to match exactly.
  EXPECT_EQ(state.P, headlessState.P);
  EXPECT_EQ(state.T2, headlessState.T2);
}

}  // namespace
}  // namespace hene
