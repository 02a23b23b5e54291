#pragma once
// Chooses the report destination from the command line's choices.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/report_printer.h"

namespace hene {

struct PrinterOptions {
  // A path (device or file) or "|COMMAND"; none: a new report file in reportDirectory.
  std::optional<std::string> destination;
  // None: code page 866 for a character device, UTF-8 for a file or a command.
  std::optional<PrinterEncoding> encoding;
  std::chrono::milliseconds timeOut{10'000};      // a destination that accepts nothing
  std::chrono::milliseconds commandExit{60'000};  // a print command that does not finish
  std::string reportDirectory = ".";
};

inline constexpr std::string_view defaultReportBase = "hene-report";

std::unique_ptr<ReportPrinter> makeReportPrinter(const PrinterOptions& options);

}  // namespace hene
