#pragma once
// Screen, keyboard and printer operations, the only way the stages talk to the
// user. Rows and columns count from 1. Texts are UTF-8 strings whose characters
// all lie in code page 866; each character takes one cell.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/fault.h"
#include "console/screen.h"

namespace hene {

class Terminal;
class PrinterPort;

class Console {
 public:
  // Every operation that can fault takes the place of its statement.
  using Where = Place;

  Console(Terminal& terminal, PrinterPort& printer) : terminal_(terminal), printer_(printer) {}

  void clearScreen();
  // Off rows 1-25 or columns 1-80 is fault 5; a position that is no whole
  // number rounds half to even; beyond 16 bits it is fault 6.
  void moveCursor(double row, double column, Where where);
  void printText(std::string_view text);
  void printNewline();
  void printNumber(double value);
  void printZone();
  void showAt(double row, double column, std::string_view text, Where where);
  void showValueAt(double row, double column, std::string_view mask, double value, Where where);
  // Prompt written character by character, then a typed line; returns its number.
  float askAt(double row, double column, std::string_view prompt, Where where);
  // "? " at the cursor, then as askAt.
  float ask(Where where);

  void printerText(std::string_view text, Where where);
  void printerNumber(double value, Where where);
  void printerNewline(Where where);
  // Hands the last bytes over and checks the printer's final status, which a
  // destination such as a print command only knows when it is closed.
  void printerFinish(Where where);

  // The program ends; the screen stays as it is.
  void endProgram();
  // Writes the fault report at the cursor, then endProgram.
  void reportFault(int number, int place);

  const Screen& screen() const { return screen_; }

  // Counts the operations that changed the screen or the cursor, so that a
  // line rewritten in place can tell that nothing else was written since.
  std::uint64_t screenWrites() const { return writes_; }
  // Writes ASCII `text` from (row, column) on, within the row, then puts the
  // cursor at (cursorRow, cursorColumn): the changing part of a line rewritten
  // in place. The caller guarantees the positions lie on the screen.
  void overwrite(int row, int column, std::string_view text, int cursorRow, int cursorColumn);
  bool ended() const { return ended_; }

 private:
  void writeCharacters(std::u32string_view text);  // no fit check before
  const std::u32string& decoded(std::string_view text);
  float readNumber(Where where);
  void sendToPrinter(std::u32string_view text, Where where);
  void sendByte(unsigned char byte, Where where);
  void checkPrinterStatus(unsigned status, Where where);

  Terminal& terminal_;
  PrinterPort& printer_;
  Screen screen_;
  int printerColumn_ = 0;
  bool ended_ = false;
  std::uint64_t writes_ = 0;
  std::u32string cachedText_;  // the last non-ASCII text written, decoded
  std::string cachedSource_;   // ... and as it was handed in
  std::u32string asciiText_;
};

}  // namespace hene
