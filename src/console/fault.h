#pragma once
// Numbered faults. A fault ends the program: it unwinds to the top, where the
// fault report is written on the screen.

#include <source_location>

namespace hene {

namespace fault {
inline constexpr int invalidOperation = 5;  // also a cursor off the screen
inline constexpr int overflow = 6;
inline constexpr int divisionByZero = 11;  // also 0/0 and the logarithm of 0
inline constexpr int printerTimeOut = 24;
inline constexpr int printerOutOfPaper = 27;
inline constexpr int printerIoError = 57;
}  // namespace fault

// Thrown to unwind to the top level; never caught anywhere else.
struct Fault {
  int number;
  int place;  // identifies the statement: the source line that raised it
};

[[noreturn]] void raiseFault(int number,
                             std::source_location where = std::source_location::current());

}  // namespace hene
