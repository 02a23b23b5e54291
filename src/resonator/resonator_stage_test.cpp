/*
 * Drives the resonator screens with typed keys and checks the frames drawn, the stage returned and
 * the values left in the design state. The fixture keeps one state and one console rig per test,
 * so repeated runs inside a test start from what the last run left. In these dialogues each of the
 * four entries makes a frame, and a rejection or the results make one more; the tests index frames
 * by that order.
 */
#include "resonator/resonator_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp866.h"
#include "resonator/resonator_texts.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using namespace resonator_text;
using testing::faultOf;
using testing::Frame;
using testing::showsRows;

class ResonatorStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The four prompts never ask for these two. The bore limits the beam sizes, and the gain must
    // outweigh the losses, or the run would end in ChangeInputs instead of at the results.
    state_.D = 0.15f;
    state_.Kmax = 0.001f;
  }

  NavigationState run(const std::string& keys) {
    // All answers are queued before the stage starts, so keys must cover every prompt on the path,
    // the closing answer at the results included.
    rig_.type(keys);
    return runResonatorStage(rig_.console, state_);
  }
  std::vector<Frame> frames() const { return rig_.frames(); }

  DesignState state_;
  testing::ConsoleRig rig_;
};

// R1 and R2 in m, then L and Lr in cm. The closing answer at the results is left out, so that each
// test can add its own.
const std::string kFirstExample = "1\n1000\n30\n35\n";

// The frames below are those of the golden dialogue typical-report, which
// enters the same resonator.
TEST_F(ResonatorStageTest, InputScreenAsksTheFourValues) {
  EXPECT_EQ(run(kFirstExample + "\n"), NavigationState::Power);
  const std::vector<Frame> shown = frames();
  // Four entries and the results. Frame 3 is thus the wait for Lr: three answers are visible and
  // the fourth is still blank.
  ASSERT_EQ(shown.size(), 5u);
  const testing::Rows inputScreen = {
      {4, ""},
      {5, "                          Расчет резонатора"},
      {6, ""},
      {7, "                       Введите радиусы зеркал"},
      {8, "      Рекомендуемый ряд значений R,м   0.5, 1, 2, 5, 10, 20, 50..."},
      {9, "              ( для плоского зеркала введите R > 500 м )"},
      {10, ""},
      {11, ""},
      {12, "    Радиус глухого зеркала,    м   R1 =1"},
      {13, "    Радиус выходного зеркала,  м   R2 =1000"},
      {14, "    Длина разрядной трубки,   см   L  =30"},
      {15, "    Длина резонатора,         см   Lr ="},
      {16, ""},
  };
  EXPECT_TRUE(showsRows(shown[3], inputScreen));
  EXPECT_EQ(state_.R1, 1.0f);
  EXPECT_EQ(state_.R2, 1000.0f);
  EXPECT_EQ(state_.L, 30.0f);
  EXPECT_EQ(state_.Lr, 35.0f);
}

TEST_F(ResonatorStageTest, ResultScreenShowsBothModes) {
  state_.theta = 99;  // whatever an earlier pass left
  EXPECT_EQ(run(kFirstExample + "1\n"), NavigationState::ResonatorInput);
  const testing::Rows resultScreen = {
      {1, ""},
      {2, "              Результаты вычислений."},
      {3, ""},
      {4, "                   Мода ТЕМ оо"},
      {5, ""},
      {6, "    Диаметр пучка на выходном зеркале, см   Dп =  0.062"},
      {7, "    Угол расходимости пучка,           мрад Q  =  0.65"},
      {8, "    Отношение объемов моды и трубки,   %       =  19.86"},
      {9, "    Дифракционные потери за проход,    %    V  =   0.02"},
      {10, "    Потери на разьюстировку,           %    Vu =   0.02"},
      {11, ""},
      {12, "                   Мода ТЕМ о1"},
      {13, ""},
      {14, "    Диаметр пучка на выходном зеркале, см   Dп =  0.093"},  // 1.5 Dp, within the bore
      {15, "    Угол расходимости пучка,           мрад Q  =  0.97"},
      {16, "    Дифракционные потери за проход,    %    V  =    0.18"},
      {17, "    Потери на разьюстировку,           %    Vu =   0.14"},
      {18, ""},
      {19, ""},
      {20, "    Для изменения резонатора введите 1"},
      {21, ""},
      {22, "    Для расчета мощности нажмите ENTER"},
      {23, ""},
      {24, ""},
  };
  EXPECT_TRUE(showsRows(frames().back(), resultScreen));
  // loss01 is computed between the halves: diffLoss and misLoss end as TEM01's.
  EXPECT_NEAR(state_.loss00, 5.95e-4, 3e-6);
  // Matches the diffraction loss counted for both passes and the misalignment loss once: 2 *
  // 1.81e-3 + 1.39e-3 = 5.01e-3.
  EXPECT_NEAR(state_.loss01, 5.01e-3, 3e-5);
  EXPECT_NEAR(state_.diffLoss, 1.81e-3, 1e-5);
  EXPECT_NEAR(state_.misLoss, 1.39e-3, 1e-5);
  // The state keeps the TEM00 angle although the screen ends with TEM01's 0.97, which is 1.5 *
  // 0.649.
  EXPECT_NEAR(state_.theta, 0.649, 1e-3);
}

TEST_F(ResonatorStageTest, Tem01DiameterIsCappedByTheBore) {
  state_.D = 0.08f;    // Dp = 0.0756, 1.5 Dp wider than the bore
  state_.Kmax = 0.1f;  // the narrow bore loses much
  // 1.5 * 0.0756 = 0.113 cm exceeds the bore, so 0.080 is shown. The answer 7 goes on to power, as
  // ENTER alone does.
  EXPECT_EQ(run("2\n2\n40\n45\n7\n"), NavigationState::Power);
  EXPECT_TRUE(showsRows(frames().back(),
                        {{14, "    Диаметр пучка на выходном зеркале, см   Dп =  0.080"}}));
}

// One rejected entry: the bore in cm, the four typed values, and the three rows that explain the
// refusal. An empty string stands for a blank row.
struct RejectionCase {
  const char* what;
  float D;
  const char* keys;
  const char* rows17to19[3];  // as shown, from column 1
};

TEST_F(ResonatorStageTest, RejectionsExplainAndAskAgain) {
  // Must outlive the cases, which keep pointers into it from c_str().
  const std::string change = "    Измените радиусы кривизны зеркал или длину резонатора";
  // With g = 1 - Lr/(100 R), "unstable" has g1 = g2 = -1.25, product 1.56. "No waist" has g1 = 0,
  // which makes the waist zero and shares the rear-beam text. "Rear spot" is kFirstExample in a
  // narrower bore: the output spot of 0.062 fits 0.07, the rear one, about 0.077, does not;
  // "output spot" swaps the mirrors. At the stability limit R1 + R2 = 2.505 m equals Lr, so g1 g2
  // is 1 but for rounding. The last case is stable, product 0.72, yet g1 = -1.8 lies far beyond
  // the tables.
  const RejectionCase cases[] = {
      {"unstable",
       0.2f,
       "0.2\n0.2\n40\n45\n",
       {"    Резонатор неустойчивый,измените R или Lr", "    Нажмите ENTER", ""}},
      {"mean mode too wide",
       0.07f,
       "2\n2\n40\n45\n",
       {"    Диаметр пучка больше диаметра трубки", change.c_str(), "    Нажмите ENTER"}},
      {"no waist",
       0.2f,
       "0.5\n1\n40\n50\n",
       {"    Диаметр пучка на глухом зеркале больше диаметра трубки", change.c_str(),
        "    Нажмите ENTER"}},
      {"rear spot",
       0.07f,
       "1\n1000\n30\n35\n",
       {"    Диаметр пучка на глухом зеркале больше диаметра трубки", change.c_str(),
        "    Нажмите ENTER"}},
      {"output spot",
       0.07f,
       "1000\n1\n30\n35\n",
       {"    Диаметр пучка на выходном зеркале больше диаметра трубки", change.c_str(),
        "    Нажмите ENTER"}},
      {"convex mirror",
       0.2f,
       "-2\n1\n40\n50\n",
       {"    Выпуклые зеркала (R < 0) программа не рассчитывает",
        "    Введите радиусы кривизны зеркал больше нуля", "    Нажмите ENTER"}},
      {"positive radii at the stability limit",
       0.2f,
       "1.6\n0.905\n200.4\n250.5\n",
       {"    Резонатор на границе устойчивости", change.c_str(), "    Нажмите ENTER"}},
      {"blend beyond the tables",
       0.3f,
       "0.5\n1\n130\n140\n",
       {"    Дифракционные потери вне пределов от 0 до 100 %", change.c_str(),
        "    Нажмите ENTER"}},
  };
  for (const RejectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame count and indices below hold for one case alone, so the output of the case before
    // is dropped. The state is not reset except for the bore.
    rig_.output.str("");
    state_.D = c.D;
    // The rejection, ENTER, then a short resonator that fits every bore here,
    // and 1 at the results.
    EXPECT_EQ(run(std::string(c.keys) + "\n" + "1\n1\n4\n5\n1\n"), NavigationState::ResonatorInput);
    const std::vector<Frame> shown = frames();
    // Four entries, the rejection at index 4, four entries again from index 5, and the results.
    ASSERT_EQ(shown.size(), 10u);
    const testing::Rows rejection = {
        {16, ""},
        {17, c.rows17to19[0]},
        {18, c.rows17to19[1]},
        {19, c.rows17to19[2]},
    };
    EXPECT_TRUE(showsRows(shown[4], rejection));
    // A fresh, empty input screen follows.
    const testing::Rows freshInput = {
        {12, "    Радиус глухого зеркала,    м   R1 ="},
        {13, ""},
        {17, ""},
        {18, ""},
    };
    // Row 12 without a number and row 13 blank show that the old entries are gone; rows 17 and 18
    // show that the rejection was erased.
    EXPECT_TRUE(showsRows(shown[5], freshInput));
  }
}

TEST_F(ResonatorStageTest, NewRejectionTextsFitTheScreenAndCodePage) {
  for (std::string_view text : {convexMirror, usePositiveRadii, lossOutOfRange, stabilityLimit}) {
    // Decoded first because a Cyrillic letter takes two bytes in UTF-8: the byte length would
    // overstate the width. From column 5, 76 characters end at column 80.
    const std::u32string chars = decodeUtf8(text);
    EXPECT_LE(chars.size(), 76u) << text;  // written from column 5
    for (char32_t c : chars) EXPECT_TRUE(toCp866(c).has_value()) << text;
  }
}

TEST_F(ResonatorStageTest, ZeroMirrorRadiusIsFault11) {
  // Zero is not negative, so it gets no convex-mirror screen; the run ends in a fault instead.
  EXPECT_EQ(faultOf([&] { run("0\n1\n30\n35\n"); }), 11);
}

}  // namespace
}  // namespace hene
