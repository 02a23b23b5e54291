#include "batch/designs_file.h"

#include <array>
#include <string>
#include <vector>

#include "base/input_error.h"
#include "batch/sweep_values.h"

namespace hene {

namespace {

std::string_view trimmed(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r')) {
    cell.remove_suffix(1);
  }
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
    cell = cell.substr(1, cell.size() - 2);
  return cell;
}

std::vector<std::string_view> splitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = line.find(',', from);
    cells.push_back(trimmed(line.substr(from, comma == line.npos ? line.npos : comma - from)));
    if (comma == line.npos) return cells;
    from = comma + 1;
  }
}

bool isBlank(std::string_view line) { return trimmed(line).empty(); }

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

}  // namespace

DesignTable readDesignsFile(std::istream& in, std::string_view fileName, std::size_t maxDesigns) {
  const std::string file(fileName);
  std::string line;
  long lineNumber = 0;
  auto where = [&] { return file + ":" + std::to_string(lineNumber); };

  auto nextLine = [&] {
    const LineRead read = readLine(in, line);
    if (read == LineRead::End) return false;
    ++lineNumber;
    if (read == LineRead::TooLong) {
      throw InputError(where() + ": the line is longer than " + std::to_string(kMaxDesignsLine) +
                       " bytes");
    }
    return true;
  };

  std::vector<int> columnInput;  // for each column, the input it holds; -1: read past
  while (nextLine()) {
    if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (isBlank(line)) continue;
    std::array<bool, kInputCount> seen{};
    std::string_view unknown;
    for (std::string_view name : splitCells(line)) {
      int input = 0;
      while (input < kInputCount && kInputNames[std::size_t(input)] != name) ++input;
      // Read past, so that a table the program wrote reads back as its
      // designs; named should an input be missing (a misspelt one, likely).
      if (input == kInputCount) {
        if (unknown.empty()) unknown = name;
        columnInput.push_back(-1);
        continue;
      }
      if (seen[std::size_t(input)]) {
        throw InputError(where() + ": column " + std::string(name) + " given twice");
      }
      seen[std::size_t(input)] = true;
      columnInput.push_back(input);
    }
    for (int input = 0; input < kInputCount; ++input) {
      if (!seen[std::size_t(input)] && !unknown.empty()) {
        throw InputError(where() + ": unknown column " + quotedInput(unknown) +
                         " (the columns are D, R1, R2, L, Lr, G)");
      }
      if (!seen[std::size_t(input)]) {
        throw InputError(where() + ": no column " + std::string(kInputNames[std::size_t(input)]));
      }
    }
    break;
  }
  if (columnInput.empty()) throw InputError(file + ": no header line with the column names");

  std::vector<DesignInputs> rows;
  while (nextLine()) {
    if (isBlank(line)) continue;
    if (rows.size() == maxDesigns) {
      throw InputError(where() + ": more than " + std::to_string(maxDesigns) +
                       " designs in one file");
    }
    const std::vector<std::string_view> cells = splitCells(line);
    if (cells.size() != columnInput.size()) {
      throw InputError(where() + ": " + std::to_string(cells.size()) + " cells, the header has " +
                       std::to_string(columnInput.size()));
    }
    DesignInputs design;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      if (columnInput[column] < 0) continue;
      const std::string what =
          where() + ", column " + std::string(kInputNames[std::size_t(columnInput[column])]);
      design[columnInput[column]] = typedValue(cells[column], what);
    }
    rows.push_back(design);
  }
  return DesignTable(std::move(rows));
}

}  // namespace hene
