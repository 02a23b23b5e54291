// hene: start-up from the command line. The program itself is runProgram.

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/design_cli.h"
#include "cli/merge_shards_cli.h"
#include "cli/optimize_cli.h"
#include "cli/sweep_cli.h"
#include "cli/tolerance_cli.h"
#include "console/scripted_terminal.h"
#include "console/terminal.h"
#include "dialogue/program.h"
#include "files/fd_stream.h"
#include "files/input_file.h"
#include "platform/curses_terminal.h"
#include "platform/printer_destination.h"
#include "platform/printer_over_script.h"

namespace {

using hene::DialogueOptions;
namespace exit_status = hene::exit_status;

// The switch has no default, so a value outside the two outcomes falls through to internalError
// rather than passing for a finished run.
int exitStatusOf(hene::RunOutcome outcome) {
  switch (outcome) {
    case hene::RunOutcome::Finished:
      return exit_status::finished;
    case hene::RunOutcome::Fault:
      return exit_status::fault;
  }
  return exit_status::internalError;
}

// Tells where the report went, once the terminal is ours no more.
void tellAboutReport(hene::ReportPrinter& printer) {
  printer.abandon();  // finished already, unless a fault cut the report off
  const std::string line = printer.summary();
  // An empty summary ends the telling here, so the command's output is printed only below a
  // summary line.
  if (line.empty()) return;
  std::string output = printer.commandOutput();
  std::cerr << line << '\n';
  if (!output.empty()) {
    // The output may lack a final newline; adding one lets the next message on standard error
    // start on its own line.
    if (output.back() != '\n') output += '\n';
    std::cerr << output;
  }
}

// The terminal lives inside the try block, so its destructor has run before the catch or
// tellAboutReport writes to standard error. The outcome is set only when runProgram returns; the
// catch leaves the function, so it is not read unset.
int runInteractive(hene::ReportPrinter& printer) {
  hene::RunOutcome outcome;
  try {
    hene::CursesTerminal terminal;
    outcome = hene::runProgram(terminal, printer);
  } catch (const hene::TerminalUnusable& error) {  // the terminal is given back on every way out
    std::cerr << "hene: " << error.what() << '\n';
    return exit_status::noTerminal;
  }
  tellAboutReport(printer);
  return exitStatusOf(outcome);
}

// Runs the program on keystrokes from a file, with its screens on standard output. The failures
// are tested in a fixed order: lost frames, then a read error, then a script that ran out; only
// after these does the program's own outcome decide the status.
int runScripted(const std::string& script, hene::ReportPrinter& printer) {
  std::string reason;
  const hene::InputDescriptor file = hene::openInputFile(script, reason);
  if (!file) {
    std::cerr << "hene: cannot read the keystroke script " << script << ": " << reason << '\n';
    return exit_status::badCommandLine;
  }
  // The buffer works on the descriptor that `file` holds, and the stream on the buffer, so the
  // three must be declared in this order to be destroyed in reverse.
  hene::FdStreamBuf keyBuffer(file.get());
  std::istream keys(&keyBuffer);
  hene::ScriptedTerminal terminal(keys, std::cout);
  std::optional<hene::RunOutcome> outcome;  // none: the script ended first
  bool framesLost = false;
  try {
    outcome = hene::runProgram(terminal, printer);
  } catch (const hene::ScriptEnded&) {
  } catch (const hene::FramesNotWritten&) {
    framesLost = true;
  }
  tellAboutReport(printer);
  if (framesLost) {
    std::cerr << "hene: cannot write the screens to standard output: "
              << hene::streamFailureReason(std::cout) << '\n';
    return exit_status::outputFailed;
  }
  // A read error stops the keystrokes just as the end of the file does, so it is tested before the
  // missing outcome; otherwise it would be reported as a script that ended early. It also
  // overrides an outcome the program did return.
  if (keyBuffer.error() != 0) {
    std::cerr << "hene: cannot read the keystroke script " << script << ": "
              << std::strerror(keyBuffer.error()) << '\n';
    return exit_status::badCommandLine;
  }
  if (!outcome) {
    std::cerr << "hene: the keystroke script ended while the program was waiting for input\n";
    return exit_status::scriptEnded;
  }
  return exitStatusOf(*outcome);
}

// Takes the options by value because it fills in the script itself: with none given and standard
// input not a terminal, the script becomes "-".
int runDialogue(DialogueOptions options) {
  // Keystrokes that do not come from a terminal are a script.
  if (!options.script && !::isatty(STDIN_FILENO)) options.script.emplace(1, '-');
  hene::PrinterOptions printerOptions;
  printerOptions.destination = options.printer;
  printerOptions.encoding = options.printerEncoding;
  // The clash is tested after the script has been settled, so a piped standard input counts too,
  // and before any printer is made.
  if (const std::string clash = hene::printerOverScript(options.script, printerOptions);
      !clash.empty()) {
    std::cerr << "hene: " << clash << '\n';
    return exit_status::badCommandLine;
  }
  const std::unique_ptr<hene::ReportPrinter> printer = hene::makeReportPrinter(printerOptions);
  if (options.script) return runScripted(*options.script, *printer);
  return runInteractive(*printer);
}

// Whether both descriptors are on one terminal device.
bool sameTerminal(int a, int b) {
  struct stat first {
  }, second{};
  // st_rdev names the device a descriptor refers to, while st_dev would name the file system
  // holding its node. The isatty tests come first because st_rdev means nothing for an ordinary
  // file.
  return ::isatty(a) && ::isatty(b) && ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 &&
         first.st_rdev == second.st_rdev;
}

// The subcommands must be registered before parsing. A status from the parser ends the run;
// otherwise a filled `chosen` runs its subcommand, and an empty one means the dialogue.
int run(const std::vector<std::string>& arguments) {
  CLI::App program;
  DialogueOptions dialogue;
  hene::CommandRun chosen;
  hene::describeProgram(program, dialogue);
  hene::addSweepCommand(program, chosen);
  hene::addDesignCommand(program, chosen);
  hene::addOptimizeCommand(program, chosen);
  hene::addToleranceCommand(program, chosen);
  hene::addMergeShardsCommand(program, chosen);
  const hene::CommandStreams streams{std::cout, std::cerr, ::isatty(STDERR_FILENO) != 0,
                                     sameTerminal(STDOUT_FILENO, STDERR_FILENO)};
  if (const std::optional<int> status = hene::parseCommandLine(program, arguments, streams))
    return *status;
  if (chosen) return chosen(streams);
  return runDialogue(dialogue);
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that goes away (a printer FIFO, a pipe on standard output) or a
  // file size limit is a failed write, reported like any other, never a
  // silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // This must come before anything opens a file: open returns the lowest free number, so with
  // descriptor 1 closed a data file could become standard output.
  hene::occupyClosedStandardDescriptors();
  // Has to precede the first input or output on the standard streams, since its effect afterwards
  // is implementation-defined.
  std::ios::sync_with_stdio(false);
  // Never destroyed: std::cout is flushed at exit, after every static.
  std::cout.rdbuf(new hene::FdStreamBuf(STDOUT_FILENO));
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const int status = run(arguments);
    // The flush also shows writes that failed earlier, because the stream keeps its error state.
    // Only a finished status is replaced: a run that ended with 3 still returns 3.
    if (!std::cout.flush() && status == exit_status::finished) {
      std::cerr << "hene: cannot write to standard output: " << hene::streamFailureReason(std::cout)
                << '\n';
      return exit_status::outputFailed;
    }
    return status;
  } catch (const std::exception& error) {
    std::cerr << "hene: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "hene: unexpected failure\n";
  }
  return exit_status::internalError;
}
