#pragma once
// The main program: start-up and the navigation loop over the stages.

namespace hene {

class Terminal;
class PrinterPort;

enum class RunOutcome {
  Finished,  // normal end or end of the report
  Fault,     // a fault report ended the program
};

// What the terminal throws (the end of a keystroke script, a lost screen)
// passes through to the caller, who chose the terminal.

RunOutcome runProgram(Terminal& terminal, PrinterPort& printer);

struct DesignState;
// The same, on a design record of the caller's (all 0 at the start), which
// keeps what the dialogue stored when the run ends.
RunOutcome runProgram(Terminal& terminal, PrinterPort& printer, DesignState& state);

}  // namespace hene
