#include "power/power_screens.h"

#include <gtest/gtest.h>

#include "power/line_shape.h"
#include "test_support.h"

namespace hene {
namespace {

using ScreenRig = testing::ConsoleRig;

void expectSameScreen(const Console& a, const Console& b) {
  for (int row = 1; row <= Screen::height; ++row) {
    EXPECT_EQ(a.screen().rowText(row), b.screen().rowText(row)) << "row " << row;
  }
  EXPECT_EQ(a.screen().row(), b.screen().row());
  EXPECT_EQ(a.screen().column(), b.screen().column());
}

// The progress line rewritten in place must leave exactly the screen of the
// full sequence of operations, also when other output comes in between.
TEST(ProgressLineTest, RewriteInPlaceEqualsTheFullSequence) {
  ScreenRig dialogueRig, plainRig;
  ConsolePowerDialogue dialogue(dialogueRig.console);
  auto both = [&](auto&& write) {
    write(dialogueRig.console);
    write(plainRig.console);
  };
  auto progress = [&](float count) {
    dialogue.progressAdvanced(count);
    Console& c = plainRig.console;
    c.moveCursor(20, 20, testPlace);
    c.printText("Идут вычисления");
    c.printZone();
    c.printNumber(count);
    c.printNewline();
  };
  for (float count = 1; count <= 12; ++count) progress(count);
  expectSameScreen(dialogueRig.console, plainRig.console);
  // Output over the line and elsewhere between two refreshes.
  both([](Console& c) { c.showAt({20, 1}, std::string(79, 'x')); });
  progress(13);
  expectSameScreen(dialogueRig.console, plainRig.console);
  both([](Console& c) { c.clearScreen(); });
  for (float count = 99; count <= 1001; ++count) progress(count);
  expectSameScreen(dialogueRig.console, plainRig.console);
  both([](Console& c) {
    c.moveCursor(24, 1, testPlace);
    c.printNewline();
  });  // scrolls the line up
  progress(1002);
  expectSameScreen(dialogueRig.console, plainRig.console);
  progress(16777216.0f);
  expectSameScreen(dialogueRig.console, plainRig.console);
  // A line typed over the counter: its echo changes the screen too.
  dialogueRig.type("77\n");
  plainRig.type("77\n");
  both([](Console& c) { c.askAt(20, 40, "N", testPlace); });
  progress(16777216.0f);
  expectSameScreen(dialogueRig.console, plainRig.console);
}

// Counts are drawn only when the screen is used; in between only the last one
// matters, and the frames are those of drawing every count.
TEST(ProgressLineTest, OnlyTheLastCountIsDrawnAndFramesAreUnchanged) {
  ScreenRig lazyRig, plainRig;
  lazyRig.type("1\n");
  plainRig.type("1\n");
  ConsolePowerDialogue dialogue(lazyRig.console);
  Console& plain = plainRig.console;
  for (float count = 1; count <= 5000; ++count) {
    dialogue.progressAdvanced(count);
    plain.moveCursor(20, 20, testPlace);
    plain.printText("Идут вычисления");
    plain.printZone();
    plain.printNumber(count);
    plain.printNewline();
  }
  lazyRig.console.ask(testPlace);
  plain.ask(testPlace);
  EXPECT_EQ(lazyRig.output.str(), plainRig.output.str());
  EXPECT_NE(lazyRig.output.str().find("Идут вычисления" + std::string(9, ' ') + "5000"),
            std::string::npos);
}

// A fault inside a sum: the report follows the count of the points before it.
TEST(ProgressLineTest, FaultReportFollowsTheCountAtTheFaultingPoint) {
  ScreenRig rig;
  ConsolePowerDialogue dialogue(rig.console);
  const IntegrationGrid grid = makeIntegrationGrid(0.2f);
  const float offset = 1.4f, intensity = 4e37f;  // overflows inside the grid
  float count = 100;
  const int fault =
      testing::faultOf([&] { saturatedGain(grid, 1, 1, &offset, &intensity, 0, count, dialogue); });
  ASSERT_EQ(fault, 6);
  rig.console.reportFault(fault, 0);
  ASSERT_GT(count, 100);
  ASSERT_LT(count, 100 + float(grid.t.size()));
  const Screen& screen = rig.console.screen();
  EXPECT_EQ(screen.rowText(20), std::string(19, ' ') + "Идут вычисления" + std::string(8, ' ') +
                                    " " + std::to_string(int(count)));
  EXPECT_EQ(screen.rowText(22), "Ошибка 6 в pgm-ctr: 0");
}

}  // namespace
}  // namespace hene
