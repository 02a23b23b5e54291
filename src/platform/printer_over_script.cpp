/*
 * Compares the report destination with the script path and words the complaint when both lead to
 * the same file.
 */
#include "platform/printer_over_script.h"

#include "files/same_path.h"

namespace hene {

std::string printerOverScript(const std::optional<std::string>& script,
                              const PrinterOptions& printer) {
  if (!script || *script == "-" || !printer.destination) return {};
  const std::string& destination = *printer.destination;
  // A destination starting with a bar is a command, so it is never compared as a path.
  if (destination.starts_with("|") || !samePath(*script, destination)) return {};
  return "--printer " + destination + " is the keystroke script: the report would replace it";
}

}  // namespace hene
