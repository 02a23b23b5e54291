#include "console/console.h"

#include <string>

#include "console/checked.h"
#include "console/cp866.h"
#include "console/fault.h"
#include "console/number_format.h"
#include "console/parse_number.h"
#include "console/printer_port.h"
#include "console/terminal.h"

namespace hene {

namespace {
constexpr int printZoneWidth = 14;
constexpr int lastUsableZone = 57;  // a target at column 71 or beyond is a newline
constexpr std::size_t longestLine = 255;
constexpr int printerLineWidth = 80;
}  // namespace

void Console::clearScreen() {
  ++writes_;
  screen_.clear();
  terminal_.screenChanged(screen_);
}

void Console::moveCursor(double row, double column, Where where) {
  ++writes_;
  const int r = wholeNumber(row, where);
  const int c = wholeNumber(column, where);
  if (r < 1 || r > Screen::height) raiseFault(fault::invalidOperation, where);
  if (c < 1 || c > Screen::width) raiseFault(fault::invalidOperation, where);
  screen_.setCursor(r, c);
}

void Console::writeCharacters(std::u32string_view text) {
  ++writes_;
  for (char32_t character : text) screen_.put(character);
}

const std::u32string& Console::decoded(std::string_view text) {
  // The progress line writes the same text at every grid point: its decoded
  // form is kept. Plain ASCII (numbers) is copied straight.
  if (text == cachedSource_) return cachedText_;
  bool ascii = true;
  for (char byte : text) ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
  if (ascii) {
    asciiText_.assign(text.begin(), text.end());
    return asciiText_;
  }
  decodeUtf8(text, cachedText_);
  cachedSource_.assign(text);
  return cachedText_;
}

void Console::printText(std::string_view text) {
  ++writes_;
  const std::u32string& characters = decoded(text);
  if ((screen_.column() - 1) + static_cast<int>(characters.size()) > Screen::width) {
    screen_.newline();
  }
  writeCharacters(characters);
  terminal_.screenChanged(screen_);
}

void Console::printNewline() {
  ++writes_;
  screen_.newline();
  terminal_.screenChanged(screen_);
}

void Console::printNumber(double value) { printText(formatPlain(value)); }

void Console::overwrite(int row, int column, std::string_view text, int cursorRow,
                        int cursorColumn) {
  ++writes_;
  screen_.setCursor(row, column);
  for (char character : text) screen_.put(static_cast<unsigned char>(character));
  screen_.setCursor(cursorRow, cursorColumn);
  terminal_.screenChanged(screen_);
}

void Console::printZone() {
  ++writes_;
  const int column = screen_.column();
  const int target = ((column - 1) / printZoneWidth + 1) * printZoneWidth + 1;
  if (target > lastUsableZone) {
    printNewline();
    return;
  }
  while (screen_.column() < target) screen_.put(U' ');
  terminal_.screenChanged(screen_);
}

void Console::showAt(double row, double column, std::string_view text, Where where) {
  moveCursor(row, column, where);
  printText(text);
  printNewline();
}

void Console::showValueAt(double row, double column, std::string_view mask, double value,
                          Where where) {
  moveCursor(row, column, where);
  printText(formatUsing(mask, value));
  printNewline();
}

float Console::askAt(double row, double column, std::string_view prompt, Where where) {
  moveCursor(row, column, where);
  writeCharacters(decodeUtf8(prompt));
  return readNumber(where);
}

float Console::ask(Where where) {
  writeCharacters(U"? ");
  return readNumber(where);
}

float Console::readNumber(Where where) {
  ++writes_;
  terminal_.screenChanged(screen_);
  terminal_.awaitingLine(screen_);
  std::string line;
  auto eraseLast = [&] {
    line.pop_back();
    screen_.stepBack();
    screen_.blankAtCursor();
  };
  for (;;) {
    const Key key = terminal_.readKey(screen_);
    ++writes_;
    switch (key.kind) {
      case KeyKind::Character:
        if (key.character >= 32 && key.character <= 126 && line.size() < longestLine) {
          line.push_back(key.character);
          screen_.put(static_cast<char32_t>(key.character));
        }
        break;
      case KeyKind::Backspace:
      case KeyKind::LeftArrow:
        if (!line.empty()) eraseLast();
        break;
      case KeyKind::Escape:
        while (!line.empty()) eraseLast();
        break;
      case KeyKind::Enter:
        screen_.newline();
        terminal_.screenChanged(screen_);
        return parseNumber(line, where);
      case KeyKind::Other:
        break;
    }
    terminal_.screenChanged(screen_);
  }
}

void Console::sendByte(unsigned char byte, Where where) {
  checkPrinterStatus(printer_.send(byte), where);
}

void Console::printerFinish(Where where) { checkPrinterStatus(printer_.finish(), where); }

void Console::checkPrinterStatus(unsigned status, Where where) {
  if (status & printer_status::outOfPaper) raiseFault(fault::printerOutOfPaper, where);
  if (status & printer_status::ioError) raiseFault(fault::printerIoError, where);
  if (status & printer_status::timeOut) raiseFault(fault::printerTimeOut, where);
}

void Console::printerText(std::string_view text, Where where) {
  const std::u32string characters = decodeUtf8(text);
  if (printerColumn_ + static_cast<int>(characters.size()) > printerLineWidth) {
    printerNewline(where);
  }
  for (char32_t character : characters) {
    sendByte(toCp866(character).value_or('?'), where);
    if (++printerColumn_ == printerLineWidth) printerNewline(where);
  }
}

void Console::printerNumber(double value, Where where) { printerText(formatPlain(value), where); }

void Console::printerNewline(Where where) {
  sendByte('\r', where);
  sendByte('\n', where);
  printerColumn_ = 0;
}

void Console::endProgram() {
  if (ended_) return;
  ended_ = true;
  terminal_.programEnded(screen_);
}

void Console::reportFault(int number, int place) {
  ++writes_;
  screen_.newline();
  writeCharacters(U"Ошибка");
  writeCharacters(decodeUtf8(formatPlain(number)));
  writeCharacters(U"в pgm-ctr:");
  writeCharacters(decodeUtf8(formatPlain(place)));
  terminal_.screenChanged(screen_);
  endProgram();
}

}  // namespace hene
