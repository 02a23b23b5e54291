/*
 * Plays the discharge stage against scripted input, then compares the frames it left and the
 * numbers in the design state. Each line of a script answers one wait, so a script must hold as
 * many lines as the prompts its run reaches. The last test runs no stage and looks at the message
 * texts alone.
 */
#include "discharge/discharge_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "discharge/discharge_texts.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

namespace text = discharge_text;
using testing::faultOf;
using testing::showsRows;

// The stage on a scripted terminal; every wait for a line leaves a frame.
struct StageRun : testing::ConsoleRig {
  using ConsoleRig::ConsoleRig;
  NavigationState run() { return runDischargeStage(console, state); }
  DesignState state;
};

TEST(DischargeStage, ShowsTheOptimumForATwoMillimetreBore) {
  // 0.2 answers the diameter prompt, the empty line the prompt below the results.
  StageRun stage("0.2\n\n");
  EXPECT_EQ(stage.run(), NavigationState::ResonatorInput);
  EXPECT_EQ(stage.state.D, 0.2f);
  // Repeated float steps from 1.75 gather rounding error, hence the tolerance.
  EXPECT_NEAR(stage.state.p, 1.5, 1e-4);
  EXPECT_EQ(stage.state.delta, 0.16f);
  EXPECT_NEAR(stage.state.Ir, 15.4, 1e-4);
  // Half a unit of the fifth decimal, the last one the screen shows.
  EXPECT_NEAR(stage.state.Kmax, 0.00186, 0.000005);

  // The results frame of the golden dialogue case-0003.
  const testing::Rows results = {
      {1, "       Расcчитываются максимальный коэффициент усиления,"},
      {2, " оптимальные значения давления, доли неона и тока разряда"},
      {3, ""},
      {4, ""},
      {5, "    Введите диаметр разрядной трубки, см   D =0.2"},
      {6, ""},
      {7, "  --------------------------------------------------------"},
      {8, "                   Результаты вычислений:"},
      {9, ""},
      {10, "           Давление газа,    мм рт.ст.      p =  1.50"},
      {11, "           Мольная доля неона               б =  0.16"},
      {12, "           Ток разряда,      мА             Ir =15.40"},
      {13, ""},
      {14, " Максимальный коэффициент усиления,  1/см  Kmax = 0.00186"},
      {15, " ---------------------------------------------------------"},
      {16, ""},
      {17, "    Для расчета резонатора нажмите ENTER"},
      {18, ""},
  };
  EXPECT_TRUE(showsRows(stage.lastFrame(), results));
}

TEST(DischargeStage, SecondPassForgetsTheFirst) {
  StageRun fresh("0.35\n\n");
  fresh.run();
  StageRun again("0.35\n\n");
  // Leftovers of a pretended earlier run: the new optimum must overwrite the first four, and both
  // losses must come back as 0.
  again.state.p = 7;
  again.state.delta = 0.9f;
  again.state.Ir = 99;
  again.state.Kmax = 1;
  again.state.diffLoss = 0.3f;
  again.state.misLoss = 0.2f;
  again.run();
  EXPECT_EQ(again.state.p, fresh.state.p);
  EXPECT_EQ(again.state.delta, fresh.state.delta);
  EXPECT_EQ(again.state.Ir, fresh.state.Ir);
  EXPECT_EQ(again.state.Kmax, fresh.state.Kmax);
  EXPECT_EQ(again.state.diffLoss, 0.0f);
  EXPECT_EQ(again.state.misLoss, 0.0f);
  EXPECT_EQ(again.row(14), fresh.row(14));
}

// The empty entry counts as 0, which passes the diameter check; startPoint() then divides 0.35 by
// it, before the first pass could draw its line in row 7.
TEST(DischargeStage, EmptyDiameterIsADivisionByZero) {
  StageRun stage("\n");
  EXPECT_EQ(faultOf([&] { stage.run(); }), 11);
  // The search never began.
  EXPECT_EQ(stage.row(7), "");
}

// A diameter no tube has: a message below the prompt, ENTER, and D is asked
// again on a fresh entry screen.
class DischargeStageRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P(DischargeStageRefusal, AsksForTheDiameterAgain) {
  // The refused diameter, ENTER below the message, then 0.2 and ENTER below the results: four
  // waits, four frames.
  StageRun stage(std::string(GetParam()) + "\n\n0.2\n\n");
  EXPECT_EQ(stage.run(), NavigationState::ResonatorInput);
  EXPECT_EQ(stage.state.D, 0.2f);
  EXPECT_NEAR(stage.state.Kmax, 0.00186, 0.000005);

  const auto frames = stage.frames();
  ASSERT_EQ(frames.size(), 4u);  // D, the message, D again, the results
  const testing::Frame& message = frames[1];
  const std::string typed =
      "    Введите диаметр разрядной трубки, см   D =" + std::string(GetParam());
  // Row 7 is left out because it differs between the cases: the pass line stands there only if the
  // search ran.
  const testing::Rows messageRows = {
      {5, typed},
      {8, ""},  // no results
      {9, "    При таком диаметре трубки оптимум разряда не находится"},
      {10, "    Введите D от 0.009 до 26 см"},
      {11, ""},
      {12, "    Нажмите ENTER"},
  };
  EXPECT_TRUE(showsRows(message, messageRows));
  for (int r = 13; r <= static_cast<int>(message.size()); ++r) EXPECT_EQ(message[r - 1], "");
  // Equal frames prove that the second prompt starts on a cleared screen, with no trace of the
  // message or the old entry.
  EXPECT_EQ(frames[2], frames[0]);
}

// -1, -0.2 and 1E30 are stopped by the diameter check; the other four pass it and fail in the
// search, so both routes to noOptimum() are taken.
INSTANTIATE_TEST_SUITE_P(Diameters, DischargeStageRefusal,
                         ::testing::Values("-1", "-0.2", "0.001", "0.005", "30", "100", "1E30"));

TEST(DischargeStage, MessageIsInCodePage866) {
  for (std::string_view message : {text::noOptimum, text::diameterRange, text::continuePrompt}) {
    // Decoded first, because a Cyrillic letter takes two bytes in UTF-8 and the table is asked
    // about whole characters.
    for (char32_t character : decodeUtf8(message)) {
      EXPECT_TRUE(toCp866(character).has_value()) << message;
    }
  }
}

}  // namespace
}  // namespace hene
