#include "power/power_screens.h"

#include <gtest/gtest.h>

#include "console/console_test_support.h"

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
    dialogue.gridPointDone(count);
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
  both([](Console& c) { c.showAt(20, 1, std::string(79, 'x'), testPlace); });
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
}

}  // namespace
}  // namespace hene
