// The whole program in scripted mode, in-process: the input is a keystroke
// script. Every script must end in a normal end, a fault report or the script
// running out, and the same script must give the same frames twice (no state
// may survive from one run to the next).
//
// A script that starts with the byte FF (which the scripted keyboard ignores)
// carries a printer failure in its next three bytes: the status bits, then the
// number of bytes after which the printer starts failing (little-endian).
//
// Work between two waits for a line is limited: the normal dialogues change the
// screen some tens of thousands of times in one computation; a script that
// drives one past the limit is stopped there and kept in HENE_FUZZ_SLOW_DIR
// (when set) as a slow input, with the screen at the stop beside it.
// HENE_FUZZ_SLOW_FAILS=1 makes it a failure.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console/memory_printer_port.h"
#include "console/screen.h"
#include "console/scripted_terminal.h"
#include "dialogue/program.h"
#include "fuzz_support.h"

namespace {

// The progress line changes once per saturated sum (of some 20 to 70 grid points).
constexpr long screenChangesPerComputation = 4'000;

struct WorkLimitReached {
  std::string screen;  // where the computation was when it was stopped
};

class LimitedTerminal : public hene::ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void screenChanged(const hene::Screen& screen) override {
    if (++changes_ > screenChangesPerComputation) {
      WorkLimitReached stop;
      for (int row = 1; row <= hene::Screen::height; ++row)
        stop.screen += screen.rowText(row) + "\n";
      throw stop;
    }
    ScriptedTerminal::screenChanged(screen);
  }
  // Asked once per saturated sum. Past the limit the answer is yes: the
  // progress line is drawn and screenChanged stops the computation.
  bool redrawDue() override { return ++changes_ > screenChangesPerComputation; }
  void awaitingLine(const hene::Screen& screen) override {
    changes_ = 0;
    ScriptedTerminal::awaitingLine(screen);
  }

 private:
  long changes_ = 0;
};

struct Run {
  std::optional<hene::RunOutcome> outcome;  // none: the script ran out while a line was awaited
  std::string frames;
  std::string printed;
};

Run runScript(const std::string& keys, unsigned failStatus, std::size_t failAfter) {
  hene::MemoryPrinterPort printer;
  printer.failStatus = failStatus;
  printer.failAfter = failAfter;
  std::istringstream input(keys);
  std::ostringstream frames;
  LimitedTerminal terminal(input, frames);
  std::optional<hene::RunOutcome> outcome;
  try {
    outcome = hene::runProgram(terminal, printer);
  } catch (const hene::ScriptEnded&) {
  }
  return {outcome, frames.str(), printer.bytes};
}

void keepSlowInput(const std::uint8_t* data, std::size_t size, const std::string& screen) {
  if (const char* fails = std::getenv("HENE_FUZZ_SLOW_FAILS"); fails && *fails == '1') {
    std::fprintf(stderr, "a script drove one computation past the work limit\n");
    std::abort();
  }
  const char* dir = std::getenv("HENE_FUZZ_SLOW_DIR");
  if (!dir) return;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a names the file
  for (std::size_t k = 0; k < size; ++k) hash = (hash ^ data[k]) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "slow-%016llx.keys", static_cast<unsigned long long>(hash));
  const std::filesystem::path path = std::filesystem::path(dir) / name;
  if (std::filesystem::exists(path)) return;
  std::filesystem::create_directories(dir);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::ofstream(path.string() + ".screen") << screen;
  std::fprintf(stderr, "slow input kept as %s\n", path.c_str());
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
  try {
    const auto start = std::chrono::steady_clock::now();
    const Run first = runScript(keys, failStatus, failAfter);
    switch (first.outcome.value_or(hene::RunOutcome::Finished)) {
      case hene::RunOutcome::Finished:
      case hene::RunOutcome::Fault:
        break;
      default:
        std::fprintf(stderr, "runProgram returned an unknown outcome %d\n",
                     static_cast<int>(*first.outcome));
        std::abort();
    }
    // A second run doubles the cost; the long dialogues are left out of it.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) return 0;
    const Run second = runScript(keys, failStatus, failAfter);
    if (second.outcome != first.outcome || second.frames != first.frames ||
        second.printed != first.printed) {
      std::fprintf(stderr, "the same script gave a different run the second time\n");
      std::abort();
    }
  } catch (const WorkLimitReached& stop) {
    keepSlowInput(data, size, stop.screen);
  }
  return 0;
}
