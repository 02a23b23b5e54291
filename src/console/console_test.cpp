/*
 * Drives a Console from a scripted keyboard into an in-memory printer, then checks the cells,
 * cursor, frames, printer bytes and fault numbers it leaves. Each test builds a fresh rig, but
 * steps within a test share cursor, printer column and printer record, so their order matters.
 * Keys must be typed before the call that reads them, because a script that runs out ends the wait
 * with an exception.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace hene {
namespace {

using testing::faultOf;

class ConsoleTest : public ::testing::Test {
 protected:
  // Replaces any unread keys, so a test passes everything one prompt needs in a single call.
  void type(const std::string& keys) { rig_.type(keys); }
  std::string row(int r) const { return rig_.row(r); }

  // Must stay declared ahead of the references below: members are initialised in declaration
  // order, and those bind to parts of the rig.
  testing::ConsoleRig rig_;
  std::ostringstream& frames_ = rig_.output;
  MemoryPrinterPort& printer_ = rig_.printer;
  Console& console_ = rig_.console;
};

TEST_F(ConsoleTest, CursorPositionsOffTheScreenAreFault5) {
  EXPECT_EQ(faultOf([&] { console_.moveCursor(26, 1, testPlace); }), 5);
  EXPECT_EQ(faultOf([&] { console_.moveCursor(0, 5, testPlace); }), 5);
  EXPECT_EQ(faultOf([&] { console_.moveCursor(8, 86, testPlace); }), 5);
  // Row 25 can be reached by positioning although the scrolling text area ends at row 24.
  EXPECT_EQ(faultOf([&] { console_.moveCursor(25, 80, testPlace); }), 0);
  EXPECT_EQ(faultOf([&] { console_.moveCursor(24, 80, testPlace); }), 0);
  // Beyond 16 bits the position cannot even be formed; the row is judged first.
  EXPECT_EQ(faultOf([&] { console_.moveCursor(40000, 1, testPlace); }), 6);
  // Row 30 alone would be fault 5; getting 6 shows that both numbers are formed in 16 bits before
  // either is compared with the screen.
  EXPECT_EQ(faultOf([&] { console_.moveCursor(30, 40000, testPlace); }), 6);
  // 2.5 goes to 2 and 3.5 to 4; rounding halves up would give row 3.
  console_.moveCursor(2.5, 3.5, testPlace);  // halves round to even
  EXPECT_EQ(console_.screen().row(), 2);
  EXPECT_EQ(console_.screen().column(), 4);
}

TEST_F(ConsoleTest, TextThatDoesNotFitStartsOnTheNextRow) {
  // Five characters from column 79 would end at 83, so the whole text moves down and none of it is
  // split.
  console_.moveCursor(3, 79, testPlace);
  console_.printText("abcde");
  EXPECT_EQ(row(4), "abcde");
  EXPECT_EQ(row(3), "");
  // Two characters end exactly at column 80 and therefore fit; writing the last cell then wraps
  // the cursor to row 7.
  console_.moveCursor(6, 79, testPlace);
  console_.printText("xy");
  EXPECT_EQ(row(6), std::string(78, ' ') + "xy");
  EXPECT_EQ(console_.screen().row(), 7);
  EXPECT_EQ(console_.screen().column(), 1);
}

// Ten characters from column 71 end at 80. The wrap moves the cursor to row 3, and the new line
// that closes showAt moves it on to row 4.
TEST_F(ConsoleTest, ShowAtEndingInColumn80MovesTwoRowsDown) {
  console_.showAt({2, 71}, "0123456789");
  EXPECT_EQ(console_.screen().row(), 4);
  EXPECT_EQ(console_.screen().column(), 1);
}

// A cell written in the source and the same position computed show the same.
TEST_F(ConsoleTest, ACellShowsWhatTheSamePositionComputedShows) {
  // A second rig keeps the two cursors apart, so each console handles the same sequence from the
  // same start.
  testing::ConsoleRig computed;
  console_.showAt({3, 75}, "abcdefgh");
  computed.console.showAt(3.0, 75.0, "abcdefgh", testPlace);
  console_.showValueAt({6, 40}, "##.##", 3.14159);
  computed.console.showValueAt(6.0, 40.0, "##.##", 3.14159, testPlace);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(row(r), computed.row(r)) << "row " << r;
  EXPECT_EQ(row(4), "abcdefgh");
  EXPECT_EQ(row(6), std::string(39, ' ') + " 3.14");
  EXPECT_EQ(console_.screen().row(), computed.console.screen().row());
  EXPECT_EQ(console_.screen().column(), computed.console.screen().column());
}

TEST_F(ConsoleTest, NewlineOnRow24ScrollsTheTextAreaOnly) {
  console_.showAt({1, 1}, "first");
  // The new line after "last" scrolls at once: "last" rises to row 23 and "first" drops off the
  // top.
  console_.showAt({24, 1}, "last");
  EXPECT_EQ(console_.screen().row(), 24);
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(25), "");
  console_.moveCursor(25, 10, testPlace);
  console_.printNewline();  // from row 25 too: cursor to row 24, area scrolls
  EXPECT_EQ(console_.screen().row(), 24);
  EXPECT_EQ(row(22), "last");
}

TEST_F(ConsoleTest, PrintZoneUsesZonesUpTo57) {
  // The stops 29, 43 and 57 lie 14 columns apart. From 35 the next one is 43.
  console_.moveCursor(1, 35, testPlace);
  console_.printZone();
  EXPECT_EQ(console_.screen().column(), 43);
  // Column 15 fits the same spacing, so a cursor already on a stop still advances to the following
  // one.
  console_.moveCursor(1, 15, testPlace);
  console_.printZone();
  EXPECT_EQ(console_.screen().column(), 29);
  // Past 57 no stop is left on the row, so the cursor goes to the start of the next.
  console_.moveCursor(1, 60, testPlace);
  console_.printZone();
  EXPECT_EQ(console_.screen().row(), 2);
  EXPECT_EQ(console_.screen().column(), 1);
  console_.moveCursor(1, 56, testPlace);
  console_.printZone();
  EXPECT_EQ(console_.screen().column(), 57);
}

// Esc drops everything typed before it, so only "7,5" stays on the row, and the comma ends the
// number at 7. The key literal is split after the last \x1b because a hex escape would otherwise
// take in the 7 as another digit.
TEST_F(ConsoleTest, LineInputEchoesAndEdits) {
  // x, Backspace, "12", left arrow, "5", Esc, "7,5", Enter
  type(
      "x\b12\x1b[D5\x1b"
      "7,5\n");
  EXPECT_EQ(console_.askAt(3, 5, "A =", testPlace), 7.0f);
  EXPECT_EQ(row(3), "    A =7,5");
  EXPECT_EQ(console_.screen().row(), 4);
  EXPECT_NE(frames_.str().find("=== screen 1: input ==="), std::string::npos);
}

TEST_F(ConsoleTest, EditingStepsBackAcrossAWrappedEcho) {
  // The third Backspace finds nothing left to erase and must not eat into the prompt on row 5, so
  // the 9 lands in column 1 of row 6.
  type("ab\b\b\b9\n");
  console_.moveCursor(5, 79, testPlace);
  EXPECT_EQ(console_.ask(testPlace), 9.0f);  // "? " fills 79-80, the echo wraps to row 6
  EXPECT_EQ(row(5), std::string(78, ' ') + "?");
  EXPECT_EQ(row(6), "9");
}

TEST_F(ConsoleTest, LineHoldsAtMost255Characters) {
  type(std::string(300, '1') + "\n");
  console_.moveCursor(1, 1, testPlace);
  console_.ask(testPlace);                // 300 ones: only 255 kept, more than 18 digits gives 0
  EXPECT_EQ(console_.screen().row(), 5);  // "? " + 255 characters end on row 4
}

TEST_F(ConsoleTest, ScriptEndingWhileWaitingIsReported) {
  // Without an Enter the wait goes on after the 2 until the key stream is empty.
  type("12");
  EXPECT_THROW(console_.ask(testPlace), ScriptEnded);
}

TEST_F(ConsoleTest, FaultReportStandsBelowTheLastLine) {
  console_.showAt({5, 5}, "line");
  // showAt has left the cursor on row 6; the report is expected one row further down.
  console_.reportFault(11, 42);
  EXPECT_EQ(row(7), "Ошибка 11 в pgm-ctr: 42");
  EXPECT_NE(frames_.str().find("=== screen 1: end ==="), std::string::npos);
}

TEST_F(ConsoleTest, PrinterWrapsAt80AndSendsCodePage866) {
  console_.printerText("Ток", testPlace);
  console_.printerNewline(testPlace);
  // Each Cyrillic letter goes out as one byte, though it takes two in UTF-8.
  EXPECT_EQ(printer_.bytes, "\x92\xae\xaa\r\n");
  printer_.bytes.clear();
  console_.printerText(std::string(78, 'a'), testPlace);
  // 78 + 3 = 81 columns, one too many, so CR LF is sent ahead of the text.
  console_.printerText("bcd", testPlace);  // does not fit: new line first
  EXPECT_EQ(printer_.bytes, std::string(78, 'a') + "\r\nbcd");
  printer_.bytes.clear();
  // Ends the line holding "bcd", so that the 80 characters start at the left edge and fill the
  // line exactly.
  console_.printerNewline(testPlace);
  console_.printerText(std::string(80, 'z'), testPlace);  // ends exactly at 80: line ends
  console_.printerNewline(testPlace);                     // and an empty line follows
  EXPECT_EQ(printer_.bytes, "\r\n" + std::string(80, 'z') + "\r\n\r\n");
}

TEST_F(ConsoleTest, PrinterFailuresAreFaultsInPriorityOrder) {
  // The third byte is the first to report failure. The record is not cleared afterwards, so every
  // later byte fails too and a single "x" is enough.
  printer_.failAfter = 3;
  // With several bits set one fault is raised: an I/O error or lack of paper outranks a time-out,
  // which counts only when alone.
  printer_.failStatus = printer_status::timeOut | printer_status::ioError;
  EXPECT_EQ(faultOf([&] { console_.printerText("abcdef", testPlace); }), 57);
  EXPECT_EQ(printer_.bytes, "abc");  // the byte after which it failed counts as sent
  printer_.failStatus = printer_status::timeOut | printer_status::outOfPaper;
  EXPECT_EQ(faultOf([&] { console_.printerText("x", testPlace); }), 27);
  printer_.failStatus = printer_status::timeOut;
  EXPECT_EQ(faultOf([&] { console_.printerNewline(testPlace); }), 24);
}

}  // namespace
}  // namespace hene
