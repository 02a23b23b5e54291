#pragma once
// Numbered faults. A fault ends the program: it unwinds to the top, where the
// fault report is written on the screen.

#include <optional>
#include <utility>

namespace hene {

namespace fault {
inline constexpr int invalidOperation = 5;  // also a cursor off the screen
inline constexpr int overflow = 6;
inline constexpr int divisionByZero = 11;  // also 0/0 and the logarithm of 0
inline constexpr int printerTimeOut = 24;
inline constexpr int printerOutOfPaper = 27;
inline constexpr int printerIoError = 57;
}  // namespace fault

// The statement a fault arose at, as the report shows it after "в pgm-ctr:":
// the number of its source file times 10000 plus the statement's label in that
// file. Both are written in the source, so the number stays the same whatever
// is edited elsewhere, and no two statements of the program share one. Every
// operation that can fault takes the place of its statement.
struct Place {
  int number;
};

// The places of one source file. Each file that raises faults declares its
// number once (unique in the program; the README lists them) and labels each
// operation that can fault with a number of its own (unique in the file):
//
//   constexpr FaultPlaces place{31};
//   ... store(divide(a, b, place(4)), place(5)) ...
//
// tests/fault_places_test.cpp holds the program to both rules.
class FaultPlaces {
 public:
  consteval explicit FaultPlaces(int file) : file_(file) {
    if (file < 1 || file > 99) throw "a file number lies in 1..99";
  }
  consteval Place operator()(int label) const {
    if (label < 1 || label > 9999) throw "a statement label lies in 1..9999";
    return Place{file_ * 10000 + label};
  }

 private:
  int file_;
};

// Thrown to unwind to the top level; caught only by catchFault.
struct Fault {
  int number;
  int place;  // Place::number of the statement that raised it
};

[[noreturn]] void raiseFault(int number, Place where);

// The one boundary where a fault is caught: runs work() and returns the fault
// it raised, or nothing. The top level reports the fault and ends the program;
// the batch runs use it where one design, or one value given to a sweep, must
// not end the whole run: the fault is their answer for that design or value.
// Nothing else in the program catches a Fault.
template <typename Work>
std::optional<Fault> catchFault(Work&& work) {
  try {
    std::forward<Work>(work)();
  } catch (const Fault& fault) {
    return fault;
  }
  return std::nullopt;
}

}  // namespace hene
