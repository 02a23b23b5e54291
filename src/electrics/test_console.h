#pragma once
// A console on a scripted terminal and a memory printer, for the tests of the
// electrics screen and the report.

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp866.h"
#include "platform/memory_printer_port.h"
#include "platform/scripted_terminal.h"

namespace hene {

struct TestConsole {
  explicit TestConsole(std::string typed = "") : keys(std::move(typed)) {}

  // Columns first..last of a row of the screen as it stood when the last line
  // was awaited (the answer's newline may scroll the screen afterwards).
  std::string cells(int row, int first, int last) const {
    const std::u32string text = decodeUtf8(frameRow(row));
    std::u32string cut;
    for (int column = first; column <= last; ++column) {
      cut += column <= static_cast<int>(text.size()) ? text[column - 1] : U' ';
    }
    return encodeUtf8(cut);
  }

  // A row of that last frame, trailing blanks removed.
  std::string frameRow(int row) const {
    const std::string all = frames.str();
    std::size_t at = all.rfind("=== screen ");
    if (at == std::string::npos) return "";
    at = all.find('\n', at);
    for (int r = 1; r < row; ++r) at = all.find('\n', at + 1);
    return all.substr(at + 1, all.find('\n', at + 1) - at - 1);
  }

  std::istringstream keys;
  std::ostringstream frames;
  ScriptedTerminal terminal{keys, frames};
  MemoryPrinterPort printer;
  Console console{terminal, printer};
};

// Code page 866 bytes of a UTF-8 text.
inline std::string cp866Bytes(std::string_view utf8) {
  std::string bytes;
  for (char32_t character : decodeUtf8(utf8)) bytes += static_cast<char>(*toCp866(character));
  return bytes;
}

}  // namespace hene
