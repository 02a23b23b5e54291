#pragma once

namespace hene {

class Console;
struct DesignState;

// Sends the one-page report to the printer. The caller ends the program after it.
void printReport(Console& console, const DesignState& state);

}  // namespace hene
