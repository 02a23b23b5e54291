#pragma once
// Screen, keyboard and printer operations, the only way the stages talk to the
// user. Rows and columns count from 1. Texts are UTF-8 strings whose characters
// all lie in code page 866; each character takes one cell.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "console/screen.h"

namespace hene {

class Terminal;
class PrinterPort;

// A position on the screen written with literals in the source: checked when
// the program is compiled, so writing there cannot fault and takes no place.
class Cell {
 public:
  consteval Cell(int row, int column) : row_(row), column_(column) {
    if (row < 1 || row > Screen::height || column < 1 || column > Screen::width) {
      throw "a cell lies on rows 1-25 and columns 1-80";
    }
  }
  constexpr int row() const { return row_; }
  constexpr int column() const { return column_; }

 private:
  int row_;
  int column_;
};

class Console {
 public:
  Console(Terminal& terminal, PrinterPort& printer) : terminal_(terminal), printer_(printer) {}

  void clearScreen();
  // Off rows 1-25 or columns 1-80 is fault 5; a position that is no whole
  // number rounds half to even; beyond 16 bits it is fault 6.
  void moveCursor(double row, double column, Place where);
  void printText(std::string_view text);
  void printNewline();
  void printNumber(double value);
  void printZone();
  // A text or a formatted value from a position, then a new line; a computed
  // position is checked as by moveCursor.
  void showAt(Cell cell, std::string_view text);
  void showAt(double row, double column, std::string_view text, Place where);
  void showValueAt(Cell cell, std::string_view mask, double value);
  void showValueAt(double row, double column, std::string_view mask, double value, Place where);
  // Prompt written character by character, then a typed line; returns its number.
  float askAt(double row, double column, std::string_view prompt, Place where);
  // "? " at the cursor, then as askAt.
  float ask(Place where);

  void printerText(std::string_view text, Place where);
  void printerNumber(double value, Place where);
  void printerNewline(Place where);
  // Hands the last bytes over and checks the printer's final status, which a
  // destination such as a print command only knows when it is closed.
  void printerFinish(Place where);

  // The program ends; the screen stays as it is.
  void endProgram();
  // Writes the fault report at the cursor, then endProgram.
  void reportFault(int number, int place);

  // The screen as the user would see it now: a count line put off is drawn first.
  const Screen& screen() const;

  // The line "label, print zone, number" at (row, column): the same cells and
  // cursor as moveCursor(row, column), printText(label), printZone(),
  // printNumber(count), printNewline(). Drawn only when it can be seen: before
  // the next operation on the screen, when the screen is looked at, or at once
  // when the terminal is about to redraw; a counter that changes thousands of
  // times a second is thus formatted only when someone looks. Where the line
  // still stands as last drawn, only the counter's digits are rewritten (the
  // count must only grow between two clears). `label` is a text constant; the
  // row lies above 24, so the line never scrolls.
  void showCountLater(int row, int column, std::string_view label, float count, Place where);
  bool ended() const { return ended_; }

 private:
  struct CountLine {
    int row = 0;
    int column = 0;
    std::string_view label;
    float count = 0;
    Place where{};
  };

  void drawPending() {
    if (linePending_) drawCountLine();
  }
  void drawCountLine();
  void notify();                                   // tells the terminal that the screen changed
  void moveCursorTo(Cell cell);                    // as moveCursor, with nothing to check
  void writeCharacters(std::u32string_view text);  // no fit check before
  const std::u32string& decoded(std::string_view text);
  float readNumber(Place where);
  void sendByte(unsigned char byte, Place where);
  void checkPrinterStatus(unsigned status, Place where);

  Terminal& terminal_;
  PrinterPort& printer_;
  Screen screen_;
  int printerColumn_ = 0;
  bool ended_ = false;
  CountLine line_;            // the count line last asked for
  bool linePending_ = false;  // ... and not drawn yet
  bool drawingLine_ = false;
  std::uint64_t changesAfterLine_ = ~std::uint64_t{0};  // the screen's count when it was drawn
  CountLine drawnLine_;
  std::size_t drawnLength_ = 0;  // its number's characters
  int numberColumn_ = 0;         // where they start
  std::u32string cachedText_;    // the last non-ASCII text written, decoded
  std::string cachedSource_;     // ... and as it was handed in
  std::u32string asciiText_;
};

}  // namespace hene
