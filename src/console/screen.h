#pragma once
// The 80 x 25 character screen and its cursor. Rows 1-24 scroll; row 25 lies
// below the text area and takes no part in scrolling.

#include <array>
#include <cstdint>
#include <string>

namespace hene {

class Screen {
 public:
  static constexpr int width = 80;
  static constexpr int height = 25;
  static constexpr int textRows = 24;

  Screen() { clear(); }

  // Every cell blank, cursor home.
  void clear();
  // Caller guarantees 1 <= row <= 25 and 1 <= column <= 80.
  void setCursor(int row, int column) {
    ++changes_;
    row_ = row;
    column_ = column;
  }
  // Writes one character at the cursor and moves right; after column 80 the
  // cursor goes to column 1 of the next row exactly as by newline().
  void put(char32_t character) {
    ++changes_;
    cells_[row_ - 1][column_ - 1] = character;
    if (++column_ > width) newline();
  }
  // Column 1 of the next row; on row 24 (or 25) the text area scrolls up.
  void newline();
  // Steps back one place; from column 1 to column 80 of the row above.
  void stepBack();
  // Writes a blank at the cursor without moving it (erasing a typed character).
  void blankAtCursor();

  int row() const { return row_; }
  int column() const { return column_; }
  char32_t at(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The row's 80 cells in UTF-8, trailing blanks removed.
  std::string rowText(int row) const;
  // Grows with every change of a cell or of the cursor: equal counts mean the
  // screen has not been touched in between (a line rewritten in place relies
  // on that). Writing a cell with what it holds counts too.
  std::uint64_t changes() const { return changes_; }

 private:
  std::array<std::array<char32_t, width>, height> cells_;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t changes_ = 0;
};

}  // namespace hene
