// The whole program in scripted mode, in-process: the input is a keystroke
// script. Every script must end in a normal end, a fault report or the script
// running out, and the same script must give the same frames twice (no state
// may survive from one run to the next).
//
// A script that starts with the byte FF (which the scripted keyboard ignores)
// carries a printer failure in its next three bytes: the status bits, then the
// number of bytes after which the printer starts failing (little-endian).

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "frame/program.h"
#include "fuzz_support.h"
#include "platform/memory_printer_port.h"
#include "platform/scripted_terminal.h"

namespace {

struct Run {
  hene::RunOutcome outcome;
  std::string frames;
  std::string printed;
};

Run runScript(const std::string& keys, unsigned failStatus, std::size_t failAfter,
              bool keepFrames) {
  hene::MemoryPrinterPort printer;
  printer.failStatus = failStatus;
  printer.failAfter = failAfter;
  std::istringstream input(keys);
  hene::fuzzing::DiscardingBuffer discard;
  std::ostringstream kept;
  std::ostream discarded(&discard);
  std::ostream& frames = keepFrames ? static_cast<std::ostream&>(kept) : discarded;
  hene::ScriptedTerminal terminal(input, frames);
  const hene::RunOutcome outcome = hene::runProgram(terminal, printer);
  return {outcome, kept.str(), printer.bytes};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string keys(reinterpret_cast<const char*>(data), size);
  unsigned failStatus = 0;
  std::size_t failAfter = static_cast<std::size_t>(-1);
  if (size >= 4 && data[0] == 0xff) {
    failStatus = data[1] & 7u;
    failAfter = data[2] | (std::size_t(data[3]) << 8);
    keys.erase(0, 4);
  }
  // Comparing two runs doubles the cost; short scripts, where most paths are
  // found first, get the check.
  const bool twice = keys.size() <= 512;
  const Run first = runScript(keys, failStatus, failAfter, twice);
  switch (first.outcome) {
    case hene::RunOutcome::Finished:
    case hene::RunOutcome::Fault:
    case hene::RunOutcome::ScriptEnded:
      break;
    default:
      std::fprintf(stderr, "runProgram returned an unknown outcome %d\n",
                   static_cast<int>(first.outcome));
      std::abort();
  }
  if (twice) {
    const Run second = runScript(keys, failStatus, failAfter, true);
    if (second.outcome != first.outcome || second.frames != first.frames ||
        second.printed != first.printed) {
      std::fprintf(stderr, "the same script gave a different run the second time\n");
      std::abort();
    }
  }
  return 0;
}
