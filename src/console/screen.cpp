#include "console/screen.h"

#include "base/cp866.h"

namespace hene {

void Screen::clear() {
  ++changes_;
  for (auto& row : cells_) row.fill(U' ');
  row_ = 1;
  column_ = 1;
}

void Screen::newline() {
  ++changes_;
  column_ = 1;
  if (row_ < textRows) {
    ++row_;
    return;
  }
  // Row 24 (or row 25, reachable only by positioning): the text area scrolls
  // and the cursor stays on (or comes to) row 24.
  for (int r = 0; r + 1 < textRows; ++r) cells_[r] = cells_[r + 1];
  cells_[textRows - 1].fill(U' ');
  row_ = textRows;
}

void Screen::stepBack() {
  ++changes_;
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = width;
  }
}

void Screen::blankAtCursor() {
  ++changes_;
  cells_[row_ - 1][column_ - 1] = U' ';
}

std::string Screen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  int end = width;
  while (end > 0 && cells[end - 1] == U' ') --end;
  std::string text;
  text.reserve(std::size_t(end) * 2);
  for (int c = 0; c < end; ++c) appendUtf8(text, cells[c]);
  return text;
}

}  // namespace hene
