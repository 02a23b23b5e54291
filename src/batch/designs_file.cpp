#include "batch/designs_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/input_error.h"
#include "batch/input_units.h"
#include "batch/sweep_values.h"
#include "batch/thread_pool.h"

namespace hene {

namespace {

std::string_view withoutBlanks(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r')) {
    cell.remove_suffix(1);
  }
  return cell;
}

}  // namespace

std::vector<std::string_view> splitCsvCells(std::string_view line,
                                            std::vector<std::string>& unescaped) {
  std::vector<std::string_view> cells;
  std::vector<std::size_t> unescapedCells;
  unescaped.clear();
  std::size_t from = 0;
  for (;;) {
    std::size_t comma = line.find(',', from);
    std::string_view cell =
        withoutBlanks(line.substr(from, comma == line.npos ? line.npos : comma - from));
    if (cell.starts_with('"')) {
      // The closing quote is the first one not doubled; a comma before it is the cell's.
      const std::size_t open = std::size_t(cell.data() - line.data());
      std::size_t at = open + 1;
      bool doubled = false;
      for (;; at += 2) {
        at = line.find('"', at);
        if (at == line.npos) throw InputError("a quote opens a cell and is not closed on its line");
        if (at + 1 < line.size() && line[at + 1] == '"') {
          doubled = true;
          continue;
        }
        break;
      }
      comma = line.find(',', at);
      const std::string_view after =
          withoutBlanks(line.substr(at + 1, comma == line.npos ? line.npos : comma - at - 1));
      if (!after.empty()) {
        throw InputError(quotedInput(after) + " follows the closing quote of a cell");
      }
      cell = line.substr(open + 1, at - open - 1);
      if (doubled) {
        std::string text;
        for (std::size_t i = 0; i < cell.size(); ++i) {
          text.push_back(cell[i]);
          if (cell[i] == '"') ++i;
        }
        unescaped.push_back(std::move(text));
        unescapedCells.push_back(cells.size());
      }
    }
    cells.push_back(cell);
    if (comma == line.npos) break;
    from = comma + 1;
  }
  // The views go into the strings only once they no longer move.
  for (std::size_t k = 0; k < unescapedCells.size(); ++k) cells[unescapedCells[k]] = unescaped[k];
  return cells;
}

namespace {

bool isBlank(std::string_view line) { return withoutBlanks(line).empty(); }

// A line before the header that starts with # is a comment (a share of a
// sweep opens with one).
bool isComment(std::string_view line) { return withoutBlanks(line).starts_with('#'); }

enum class LineRead { Line, End, TooLong };

// One line without its newline; stops reading at the bound, so that a file
// without newlines (/dev/zero) cannot grow memory.
LineRead readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return line.empty() ? LineRead::End : LineRead::Line;
    }
    if (c == '\n') return LineRead::Line;
    if (line.size() == kMaxDesignsLine) return LineRead::TooLong;
    line.push_back(char(c));
  }
}

// The rows of a piece of the file, read on a thread of its own.
struct Piece {
  std::string_view text;  // whole lines
  long firstLine = 0;     // the number of its first line
  std::vector<DesignInputs> rows;
  // The first mistake in the piece, if any, and its line.
  std::optional<InputError> mistake;
  long mistakeLine = 0;
  bool tooLong = false;  // a line too long, told before the design limit
};

// Calls line(number, text) for every line of `text`, up to the first false.
template <typename Line>
void forEachLine(std::string_view text, long firstLine, Line line) {
  long number = firstLine;
  for (std::size_t from = 0; from < text.size(); ++number) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (!line(number, text.substr(from, end - from))) return;
    from = end + 1;
  }
}

std::string lineTooLong(const std::string& file, long line) {
  return file + ":" + std::to_string(line) + ": the line is longer than " +
         std::to_string(kMaxDesignsLine) + " bytes";
}

// What a column holds: an input (-1: read past) and the unit its header
// gives it ("mm" of D[mm]; empty: the input's own).
struct Column {
  int input = -1;
  std::string_view unit;
};

// A cell's number with a unit of its own or of its column is read as the
// same value typed in the input's own unit; a plain number (nearly every
// cell) is read as it is.
float cellValue(std::string_view cell, const Column& column, const std::string& where) {
  const std::string what =
      where + ", column " + std::string(kInputNames[std::size_t(column.input)]);
  const bool plain = !cell.empty() &&
                     (std::isdigit(static_cast<unsigned char>(cell.back())) || cell.back() == '.');
  if (plain && column.unit.empty()) return typedValue(cell, what);
  std::string text(cell);
  if (plain) text += column.unit;
  try {
    text = inOwnUnit(text, column.input);
  } catch (const InputError& error) {
    throw InputError(what + ": " + error.what());
  }
  return typedValue(text, what);
}

void readPiece(Piece& piece, const std::string& file, const std::vector<Column>& columns) {
  std::vector<std::string> unescaped;
  forEachLine(piece.text, piece.firstLine, [&](long number, std::string_view line) {
    // The messages name the line: made only for a mistake.
    auto where = [&] { return file + ":" + std::to_string(number); };
    try {
      if (line.size() > kMaxDesignsLine) {
        piece.tooLong = true;
        throw InputError(lineTooLong(file, number));
      }
      if (isBlank(line)) return true;
      std::vector<std::string_view> cells;
      try {
        cells = splitCsvCells(line, unescaped);
      } catch (const InputError& error) {
        throw InputError(where() + ": " + error.what());
      }
      if (cells.size() != columns.size()) {
        throw InputError(where() + ": " + std::to_string(cells.size()) + " cells, the header has " +
                         std::to_string(columns.size()));
      }
      DesignInputs design;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const Column& column = columns[k];
        if (column.input < 0) continue;
        try {
          if (!column.unit.empty()) throw InputError({});
          design[column.input] = typedValue(cells[k], {});
        } catch (const InputError&) {
          design[column.input] = cellValue(cells[k], column, where());
        }
      }
      piece.rows.push_back(design);
      return true;
    } catch (const InputError& error) {
      piece.mistake = error;
      piece.mistakeLine = number;
      return false;
    }
  });
}

// The line of the design numbered `row` (from 0) in a piece read whole.
long lineOfRow(const Piece& piece, std::size_t row) {
  long found = 0;
  forEachLine(piece.text, piece.firstLine, [&](long number, std::string_view line) {
    if (isBlank(line)) return true;
    if (row-- == 0) {
      found = number;
      return false;
    }
    return true;
  });
  return found;
}

// Cuts whole lines into about `count` pieces, numbering their lines on from `firstLine`.
std::vector<Piece> cutIntoPieces(std::string_view text, long firstLine, std::size_t count) {
  std::vector<Piece> pieces;
  std::size_t from = 0;
  for (std::size_t k = 1; from < text.size(); ++k) {
    std::size_t end = k >= count ? text.size() : text.size() * k / count;
    if (end < from) end = from;
    end = std::min(text.find('\n', end), text.size() - 1) + 1;
    Piece piece;
    piece.text = text.substr(from, end - from);
    piece.firstLine = firstLine;
    firstLine += long(std::count(piece.text.begin(), piece.text.end(), '\n'));
    pieces.push_back(std::move(piece));
    from = end;
  }
  return pieces;
}

}  // namespace

DesignTable readDesignsFile(std::istream& in, std::string_view fileName, std::size_t maxDesigns,
                            unsigned jobs, std::size_t blockBytes) {
  const std::string file(fileName);
  std::string line;
  long lineNumber = 0;
  auto where = [&] { return file + ":" + std::to_string(lineNumber); };

  auto nextLine = [&] {
    const LineRead read = readLine(in, line);
    if (read == LineRead::End) return false;
    ++lineNumber;
    if (read == LineRead::TooLong) throw InputError(lineTooLong(file, lineNumber));
    return true;
  };

  std::vector<Column> columns;
  std::vector<std::string> unescaped;
  while (nextLine()) {
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (isBlank(line) || isComment(line)) continue;
    std::array<bool, kInputCount> seen{};
    std::string unknown;
    std::vector<std::string_view> names;
    try {
      names = splitCsvCells(line, unescaped);
    } catch (const InputError& error) {
      throw InputError(where() + ": " + error.what());
    }
    for (std::string_view name : names) {
      // D[mm], as --header units writes it: the cells in that unit.
      std::string_view unit;
      if (const std::size_t open = name.find('['); open != name.npos && name.ends_with(']')) {
        unit = name.substr(open + 1, name.size() - open - 2);
        name = name.substr(0, open);
      }
      int input = 0;
      while (input < kInputCount && kInputNames[std::size_t(input)] != name) ++input;
      // Read past, so that a table the program wrote reads back as its
      // designs; named should an input be missing (a misspelt one, likely).
      if (input == kInputCount) {
        if (unknown.empty()) unknown = std::string(name);
        columns.push_back({});
        continue;
      }
      if (seen[std::size_t(input)]) {
        throw InputError(where() + ": column " + std::string(name) + " given twice");
      }
      seen[std::size_t(input)] = true;
      Column column{input, {}};
      if (!unit.empty()) {
        const InputRow& row = kInputs[std::size_t(input)];
        const auto own = std::ranges::find(kUnits, row.unit, &UnitRow::name);
        const auto given = std::ranges::find(kUnits, unit, &UnitRow::name);
        if (given == kUnits.end() || given->quantity != own->quantity) {
          throw InputError(where() + ": column " + std::string(name) + " in " + quotedInput(unit) +
                           ": " + std::string(name) + " takes " + unitsOf(input));
        }
        if (given != own) column.unit = given->name;
      }
      columns.push_back(column);
    }
    for (int input = 0; input < kInputCount; ++input) {
      if (!seen[std::size_t(input)] && !unknown.empty()) {
        std::string names;
        for (const std::string_view name : kInputNames)
          names += (names.empty() ? "" : ", ") + std::string(name);
        throw InputError(where() + ": unknown column " + quotedInput(unknown) +
                         " (the columns are " + names + ")");
      }
      if (!seen[std::size_t(input)]) {
        throw InputError(where() + ": no column " + std::string(kInputNames[std::size_t(input)]));
      }
    }
    break;
  }
  if (columns.empty()) throw InputError(file + ": no header line with the column names");

  // The designs, a block of whole lines at a time, each block cut into pieces
  // read side by side: parsing the numbers is most of the reading, and on one
  // thread it would hold up the sweep's threads. The first mistake in the
  // file's order is told, as one thread reading line by line would.
  blockBytes = std::max(blockBytes, kMaxDesignsLine + 1);
  std::vector<DesignInputs> rows;
  std::string block;
  std::streambuf* source = in.rdbuf();
  for (bool end = false; !end;) {
    const std::size_t kept = block.size();
    block.resize(kept + blockBytes);
    const std::streamsize got = source->sgetn(block.data() + kept, std::streamsize(blockBytes));
    block.resize(kept + std::size_t(std::max<std::streamsize>(got, 0)));
    end = std::size_t(std::max<std::streamsize>(got, 0)) < blockBytes;
    if (end) in.setstate(std::ios::eofbit);
    // Whole lines only; the rest waits for the next block. A line longer than
    // any allowed is read as it is, to be told.
    std::size_t whole = block.size();
    if (!end) {
      const std::size_t newline = block.rfind('\n');
      if (newline != std::string::npos) {
        whole = newline + 1;
      } else if (block.size() <= kMaxDesignsLine) {
        continue;
      }
    }
    const std::string_view text(block.data(), whole);
    std::vector<Piece> pieces =
        cutIntoPieces(text, lineNumber + 1, std::min<std::size_t>(jobs, text.size() / 4096 + 1));
    PoolTasks tasks;
    tasks.count = pieces.size();
    tasks.threads = jobs;
    tasks.run = [&](std::uint64_t k) { readPiece(pieces[std::size_t(k)], file, columns); };
    runPoolTasks(tasks);
    for (Piece& piece : pieces) {
      const std::size_t room = maxDesigns - rows.size();
      const bool limitFirst = piece.mistake && !piece.tooLong && piece.rows.size() == room;
      if (piece.rows.size() > room || limitFirst) {
        const long at = limitFirst ? piece.mistakeLine : lineOfRow(piece, room);
        throw InputError(file + ":" + std::to_string(at) + ": more than " +
                         std::to_string(maxDesigns) + " designs in one file");
      }
      if (piece.mistake) throw *piece.mistake;
      rows.insert(rows.end(), piece.rows.begin(), piece.rows.end());
    }
    lineNumber += long(std::count(text.begin(), text.end(), '\n'));
    block.erase(0, whole);
  }
  return DesignTable(std::move(rows));
}

}  // namespace hene
