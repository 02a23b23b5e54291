#include "electrics/electrics_screens.h"

#include <gtest/gtest.h>

#include "discharge/discharge_search.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using TestConsole = testing::ConsoleRig;
using testing::faultOf;
using testing::showsRows;

// The optimum the discharge search leaves for a bore of 0.2 cm (p just above
// 1.5, delta just below 0.16, Ir just below 15.4), a 30 cm tube and 1 mW out.
DesignState workedExample() {
  PassObserver quiet;
  const SearchResult found = searchDischarge(0.2f, startPoint(0.2f), SearchSteps{}, quiet);
  DesignState s;
  s.D = 0.2f;
  s.p = found.point.p;
  s.delta = found.point.delta;
  s.Ir = found.point.Ir;
  s.L = 30.0f;
  s.P = 1.0f;
  return s;
}

TEST(ElectricsStage, ShowsTheWorkedExampleThroughTheMasks) {
  TestConsole t("\n");
  DesignState s = workedExample();
  runElectricsStage(t.console, s);

  EXPECT_NEAR(s.Utr, 1319.0, 0.5);
  EXPECT_NEAR(s.Pn, 20.3, 0.05);
  EXPECT_NEAR(s.efficiency, 4.92e-5, 0.005e-5);
  // The labels of the golden frames (the Latin capitals of the voltage and the
  // pump power included), with this design's values.
  const testing::Rows screen = {
      {1, ""},
      {2, "    Напряжение на трубке, В   Uтр =    1319"},
      {3, ""},
      {4, "    Мощность накачки,     Вт   Pн  =   20.3"},
      {5, ""},
      {6, "    К П Д,                 %       =   0.005"},
      {7, ""},
      {8, "    Площадь катода,       см2  Fk  =    51.3"},
      {9, ""},
      {10, ""},
      {11, ""},
      {12, "    Для распечатки результатов введите 1"},
      {13, "    Для повторения расчетов введите 2"},
      {14, ""},
      {22, ""},
      {23, "    Для выхода в систему нажмите ENTER"},
      {24, "?"},
  };
  EXPECT_TRUE(showsRows(t.lastFrame(), screen));
}

TEST(ElectricsStage, FinalMenu) {
  const struct {
    const char* typed;
    NavigationState next;
  } answers[] = {
      {"1\n", NavigationState::Report},   {"1.0\n", NavigationState::Report},
      {"2\n", NavigationState::Title},    {"3\n", NavigationState::Finish},
      {"abc\n", NavigationState::Finish}, {"\n", NavigationState::Finish},
      {"1.5\n", NavigationState::Finish},
  };
  for (const auto& a : answers) {
    TestConsole t(a.typed);
    DesignState s = workedExample();
    EXPECT_EQ(runElectricsStage(t.console, s), a.next) << a.typed;
  }
}

TEST(ElectricsStage, CathodeAreaOnScreenIsRounded) {
  TestConsole t("\n");
  DesignState s = workedExample();
  s.Ir = 7.2f;  // stored just below 7.2: the report cuts this to 23.9
  runElectricsStage(t.console, s);
  EXPECT_EQ(t.cells(8, 40, 44), " 24.0");
}

TEST(ElectricsStage, TooWideAValueShowsTheOverflowForm) {
  TestConsole t("\n");
  DesignState s = workedExample();
  s.P = 5000.0f;  // about 24.6 %: too wide for #.###
  runElectricsStage(t.console, s);
  EXPECT_EQ(t.cells(6, 40, 40), "%");
}

TEST(ElectricsStage, AFaultLeavesTheScreenUncleared) {
  TestConsole t("\n");
  t.console.showAt({3, 1}, "earlier screen");
  DesignState s = workedExample();
  s.D = 0.0f;  // X of 0: the field divides by zero
  EXPECT_EQ(faultOf([&] { runElectricsStage(t.console, s); }), 11);
  EXPECT_EQ(t.row(3), "earlier screen");
  EXPECT_EQ(s.Utr, 0.0f);
}

TEST(ElectricsStage, ASecondPassShowsTheNewDesign) {
  TestConsole t("2\n\n");
  DesignState s = workedExample();
  ASSERT_EQ(runElectricsStage(t.console, s), NavigationState::Title);
  s.L = 60.0f;
  runElectricsStage(t.console, s);
  EXPECT_EQ(t.cells(2, 40, 43), "2438");
}

}  // namespace
}  // namespace hene
