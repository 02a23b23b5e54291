/*
 * Turns the printer options into one of three ports: a new numbered file when no destination is
 * given, a command when it starts with a bar, otherwise a path. An encoding set in the options
 * wins over the default of the chosen port.
 */
#include "platform/printer_destination.h"

#include "platform/command_printer_port.h"
#include "platform/path_printer_port.h"

namespace hene {

std::unique_ptr<ReportPrinter> makeReportPrinter(const PrinterOptions& options) {
  if (!options.destination) {
    return std::make_unique<NewFilePrinterPort>(
        options.reportDirectory, std::string(defaultReportBase),
        options.encoding.value_or(PrinterEncoding::Utf8), options.timeOut);
  }
  const std::string& destination = *options.destination;
  // front() must not be called on an empty string, hence the first test. The bar is cut off, so
  // "|lp" runs "lp".
  if (!destination.empty() && destination.front() == '|') {
    return std::make_unique<CommandPrinterPort>(destination.substr(1),
                                                options.encoding.value_or(PrinterEncoding::Utf8),
                                                options.timeOut, options.commandExit);
  }
  const PrinterEncoding fallback = PathPrinterPort::isCharacterDevice(destination)
                                       ? PrinterEncoding::Cp866
                                       : PrinterEncoding::Utf8;
  return std::make_unique<PathPrinterPort>(destination, options.encoding.value_or(fallback),
                                           options.timeOut);
}

}  // namespace hene
