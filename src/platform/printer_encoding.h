#pragma once
// The bytes a report is written in: the printer's own code page 866, or UTF-8
// for a file or a command. The console prints in code page 866; the port that
// writes the report converts.

#include <optional>
#include <string_view>

namespace hene {

enum class PrinterEncoding { Cp866, Utf8 };

// The encoding as the command line names it ("cp866", "utf-8"); none for another name.
inline std::optional<PrinterEncoding> parsePrinterEncoding(std::string_view name) {
  if (name == "cp866") return PrinterEncoding::Cp866;
  if (name == "utf-8") return PrinterEncoding::Utf8;
  return std::nullopt;
}

}  // namespace hene
