#include "console/console.h"

#include <string>

#include "base/checked.h"
#include "base/cp866.h"
#include "base/fault.h"
#include "base/number_format.h"
#include "base/parse_number.h"
#include "console/printer_port.h"
#include "console/terminal.h"

namespace hene {

namespace {
// Zones start at columns 1, 15, 29, 43 and 57.
constexpr int printZoneWidth = 14;
constexpr int lastUsableZone = 57;  // a target at column 71 or beyond is a newline
constexpr std::size_t longestLine = 255;
constexpr int printerLineWidth = 80;
}  // namespace

void Console::notify() {
  // Held back while a count line is being drawn, so its separate prints do not each reach the
  // terminal.
  if (!drawingLine_) terminal_.screenChanged(screen_);
}

const Screen& Console::screen() const {
  // Looking draws what was put off. Drawing does not change what the screen
  // shows the user, only when its cells are written, and no Console is ever
  // defined const: the cast is sound.
  if (linePending_) const_cast<Console*>(this)->drawCountLine();
  return screen_;
}

void Console::showCountLater(int row, int column, std::string_view label, float count,
                             Place where) {
  line_ = CountLine{row, column, label, count, where};
  linePending_ = true;
  if (terminal_.redrawDue()) {
    drawCountLine();
    notify();
  }
}

void Console::drawCountLine() {
  // Cleared first because moveCursor and the prints below begin with drawPending themselves.
  linePending_ = false;
  const std::string number = formatPlain(line_.count);
  // The short way needs an untouched screen, the same position and the same label, compared by
  // address rather than by text. The number may not be shorter than the last, or old digits would
  // remain: 99 over 100 would read 990. It must also end before the last column, so that no wrap
  // can occur.
  const bool standing = screen_.changes() == changesAfterLine_ && line_.row == drawnLine_.row &&
                        line_.column == drawnLine_.column &&
                        line_.label.data() == drawnLine_.label.data() &&
                        number.size() >= drawnLength_ &&
                        numberColumn_ - 1 + static_cast<int>(number.size()) < Screen::width;
  drawingLine_ = true;  // the terminal hears of the whole line at once
  if (standing) {
    // Nothing was written since the line was drawn: it still stands, and the
    // full sequence would change only the counter's digits (which only grow)
    // and leave the cursor at the start of the next row.
    screen_.setCursor(line_.row, numberColumn_);
    for (char character : number) screen_.put(static_cast<unsigned char>(character));
    screen_.setCursor(line_.row + 1, 1);
  } else {
    moveCursor(line_.row, line_.column, line_.where);
    printText(line_.label);
    printZone();
    // The label or the zone may have moved on to another row, in which case the remembered column
    // would not belong to this line.
    const bool numberOnTheRow = screen_.row() == line_.row;
    numberColumn_ = screen_.column();
    printText(number);
    printNewline();
    // Only a line that ends where the shortcut leaves the cursor can be reused.
    if (!numberOnTheRow || screen_.row() != line_.row + 1) numberColumn_ = Screen::width + 1;
  }
  drawingLine_ = false;
  // Taken after the last write, so any later change to the screen, by whatever method, makes the
  // two counts differ.
  changesAfterLine_ = screen_.changes();
  drawnLine_ = line_;
  drawnLength_ = number.size();
}

void Console::clearScreen() {
  drawPending();
  screen_.clear();
  notify();
}

void Console::moveCursor(double row, double column, Place where) {
  drawPending();
  const int r = wholeNumber(row, where);
  const int c = wholeNumber(column, where);
  if (r < 1 || r > Screen::height) raiseFault(fault::invalidOperation, where);
  if (c < 1 || c > Screen::width) raiseFault(fault::invalidOperation, where);
  screen_.setCursor(r, c);
}

void Console::moveCursorTo(Cell cell) {
  drawPending();
  screen_.setCursor(cell.row(), cell.column());
}

void Console::writeCharacters(std::u32string_view text) {
  for (char32_t character : text) screen_.put(character);
}

// The result refers to a member buffer and is valid only until the next call. ASCII text has a
// buffer of its own, so a number printed between two uses of the same label does not push the
// label out of the cache.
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
  drawPending();
  const std::u32string& characters = decoded(text);
  // Text that does not fit in the rest of the row starts on a new one instead of being split; text
  // ending exactly in the last column stays.
  if ((screen_.column() - 1) + static_cast<int>(characters.size()) > Screen::width) {
    screen_.newline();
  }
  writeCharacters(characters);
  notify();
}

void Console::printNewline() {
  drawPending();
  screen_.newline();
  notify();
}

void Console::printNumber(double value) { printText(formatPlain(value)); }

void Console::printZone() {
  drawPending();
  const int column = screen_.column();
  // Goes to the next zone start, even from a zone start: columns 1 and 14 lead to 15, 15 leads to
  // 29, and 57 leads to 71, which becomes a newline.
  const int target = ((column - 1) / printZoneWidth + 1) * printZoneWidth + 1;
  if (target > lastUsableZone) {
    printNewline();
    return;
  }
  while (screen_.column() < target) screen_.put(U' ');
  notify();
}

void Console::showAt(Cell cell, std::string_view text) {
  moveCursorTo(cell);
  printText(text);
  printNewline();
}

void Console::showAt(double row, double column, std::string_view text, Place where) {
  moveCursor(row, column, where);
  printText(text);
  printNewline();
}

void Console::showValueAt(Cell cell, std::string_view mask, double value) {
  moveCursorTo(cell);
  printText(formatUsing(mask, value));
  printNewline();
}

void Console::showValueAt(double row, double column, std::string_view mask, double value,
                          Place where) {
  moveCursor(row, column, where);
  printText(formatUsing(mask, value));
  printNewline();
}

float Console::askAt(double row, double column, std::string_view prompt, Place where) {
  moveCursor(row, column, where);
  writeCharacters(decodeUtf8(prompt));
  return readNumber(where);
}

float Console::ask(Place where) {
  drawPending();
  writeCharacters(U"? ");
  return readNumber(where);
}

float Console::readNumber(Place where) {
  notify();
  terminal_.awaitingLine(screen_);
  std::string line;
  auto eraseLast = [&] {
    line.pop_back();
    screen_.stepBack();
    screen_.blankAtCursor();
  };
  for (;;) {
    const Key key = terminal_.readKey(screen_);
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
        notify();
        return parseNumber(line, where);
      case KeyKind::Other:
        break;
    }
    notify();
  }
}

void Console::sendByte(unsigned char byte, Place where) {
  checkPrinterStatus(printer_.send(byte), where);
}

void Console::printerFinish(Place where) { checkPrinterStatus(printer_.finish(), where); }

void Console::checkPrinterStatus(unsigned status, Place where) {
  if (status & printer_status::outOfPaper) raiseFault(fault::printerOutOfPaper, where);
  if (status & printer_status::ioError) raiseFault(fault::printerIoError, where);
  if (status & printer_status::timeOut) raiseFault(fault::printerTimeOut, where);
}

void Console::printerText(std::string_view text, Place where) {
  const std::u32string characters = decodeUtf8(text);
  if (printerColumn_ + static_cast<int>(characters.size()) > printerLineWidth) {
    printerNewline(where);
  }
  for (char32_t character : characters) {
    sendByte(toCp866(character).value_or('?'), where);
    if (++printerColumn_ == printerLineWidth) printerNewline(where);
  }
}

void Console::printerNumber(double value, Place where) { printerText(formatPlain(value), where); }

void Console::printerNewline(Place where) {
  sendByte('\r', where);
  sendByte('\n', where);
  printerColumn_ = 0;
}

// May be called repeatedly: the terminal hears of the end once.
void Console::endProgram() {
  drawPending();
  if (ended_) return;
  ended_ = true;
  terminal_.programEnded(screen_);
}

// Ends the program itself, so a later endProgram does nothing more. A pending count line is drawn
// first and so stands above the message.
void Console::reportFault(int number, int place) {
  drawPending();
  screen_.newline();
  writeCharacters(U"Ошибка");
  writeCharacters(decodeUtf8(formatPlain(number)));
  writeCharacters(U"в pgm-ctr:");
  writeCharacters(decodeUtf8(formatPlain(place)));
  notify();
  endProgram();
}

}  // namespace hene
