#include "electrics/electrics_stage.h"

#include <gtest/gtest.h>

#include "console/fault.h"
#include "discharge/discharge_search.h"
#include "electrics/test_console.h"
#include "frame/design_state.h"

namespace hene {
namespace {

// What a test asks of the program raises its faults at no place of the program.
constexpr hene::Place testPlace{0};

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
  electricsStage(t.console, s);

  EXPECT_NEAR(s.Utr, 1319.0, 0.5);
  EXPECT_NEAR(s.Pn, 20.3, 0.05);
  EXPECT_NEAR(s.efficiency, 4.92e-5, 0.005e-5);
  EXPECT_EQ(t.cells(2, 36, 44), "    1319 ");
  EXPECT_EQ(t.cells(4, 37, 44), "   20.3 ");
  EXPECT_EQ(t.cells(6, 37, 45), "   0.005 ");
  EXPECT_EQ(t.cells(8, 37, 45), "    51.3 ");
  // Labels at column 5, the Latin capitals of the voltage and the pump power.
  EXPECT_EQ(t.cells(2, 1, 5), "    Н");
  EXPECT_EQ(t.cells(2, 31, 35), "Uтр =");
  EXPECT_EQ(t.cells(4, 32, 36), "Pн  =");
  EXPECT_EQ(t.cells(8, 32, 36), "Fk  =");
  EXPECT_EQ(t.cells(12, 1, 5), "    Д");
  EXPECT_EQ(t.cells(13, 1, 5), "    Д");
  EXPECT_EQ(t.cells(23, 1, 5), "    Д");
  EXPECT_EQ(t.cells(24, 1, 3), "?  ");
  for (int row : {1, 3, 5, 7, 9, 10, 11, 14, 22}) EXPECT_EQ(t.frameRow(row), "");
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
    EXPECT_EQ(electricsStage(t.console, s), a.next) << a.typed;
  }
}

TEST(ElectricsStage, CathodeAreaOnScreenIsRounded) {
  TestConsole t("\n");
  DesignState s = workedExample();
  s.Ir = 7.2f;  // stored just below 7.2: the report cuts this to 23.9
  electricsStage(t.console, s);
  EXPECT_EQ(t.cells(8, 40, 44), " 24.0");
}

TEST(ElectricsStage, TooWideAValueShowsTheOverflowForm) {
  TestConsole t("\n");
  DesignState s = workedExample();
  s.P = 5000.0f;  // about 24.6 %: too wide for #.###
  electricsStage(t.console, s);
  EXPECT_EQ(t.cells(6, 40, 40), "%");
}

TEST(ElectricsStage, AFaultLeavesTheScreenUncleared) {
  TestConsole t("\n");
  t.console.showAt(3, 1, "earlier screen", testPlace);
  DesignState s = workedExample();
  s.D = 0.0f;  // X of 0: the field divides by zero
  try {
    electricsStage(t.console, s);
    FAIL() << "no fault";
  } catch (const Fault& f) {
    EXPECT_EQ(f.number, fault::divisionByZero);
  }
  EXPECT_EQ(t.console.screen().rowText(3), "earlier screen");
  EXPECT_EQ(s.Utr, 0.0f);
}

TEST(ElectricsStage, ASecondPassShowsTheNewDesign) {
  TestConsole t("2\n\n");
  DesignState s = workedExample();
  ASSERT_EQ(electricsStage(t.console, s), NavigationState::Title);
  s.L = 60.0f;
  electricsStage(t.console, s);
  EXPECT_EQ(t.cells(2, 40, 43), "2438");
}

}  // namespace
}  // namespace hene
