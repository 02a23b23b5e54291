#pragma once
// The report must not replace the keystroke script it is typed from.

#include <optional>
#include <string>

#include "platform/printer_destination.h"

namespace hene {

// Empty when the two are apart; otherwise the mistake, for a message.
std::string printerOverScript(const std::optional<std::string>& script,
                              const PrinterOptions& printer);

}  // namespace hene
