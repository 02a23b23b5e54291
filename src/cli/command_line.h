#pragma once
// The command line of hene, read with CLI11.
//
//   hene [--script FILE] [--printer DEST] [--printer-encoding cp866|utf-8]
//   hene --help | --version
//   hene sweep ...   (and further commands)
//
// main builds one CLI::App: describeProgram adds the dialogue's own options,
// every command family adds its subcommand (addSweepCommand, ...), which sets
// the CommandRun to run when it is chosen; parseCommandLine reads the
// arguments. The helpers here give every command the same manners: its usage
// lines at the top of its --help and under a mistake, and text options that
// are refused when given twice or empty.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_statuses.h"  // exit_status, which parseCommandLine returns
#include "cli/command.h"
#include "platform/printer_encoding.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace hene {

// What the dialogue (hene without a command) was asked for.
struct DialogueOptions {
  std::optional<std::string> script;               // keystroke file; "-" is standard input
  std::optional<std::string> printer;              // where the report goes, as given
  std::optional<PrinterEncoding> printerEncoding;  // none: the destination's own
};

// Names the program and adds --help, --version and the dialogue's options.
void describeProgram(CLI::App& program, DialogueOptions& options);

// Parses the arguments after the program name. Returns the status to end
// with when the command line itself is the answer: --help or --version (their
// text on streams.out, 0), or a mistake (what was wrong and the usage lines of
// the command at fault on streams.err, exit_status::badCommandLine). None:
// the arguments are read and the chosen command, or the dialogue, is to run.
std::optional<int> parseCommandLine(CLI::App& program, const std::vector<std::string>& arguments,
                                    const CommandStreams& streams);

// The help of a command: `synopsis` (its "usage: ..." lines) first, then its
// description, options and subcommands, then `footer`. The synopsis is also
// shown under a mistake on its command line.
void setHelpLayout(CLI::App& command, std::string synopsis, std::string footer = {});
std::string synopsisOf(const CLI::App& command);

// An option that takes one text, as `--name TEXT` or `--name=TEXT`, refused
// when given twice or empty. `valueName` stands for the text in the help.
CLI::Option* addTextOption(CLI::App& command, const std::string& name, const std::string& valueName,
                           const std::string& description, std::optional<std::string>& text);
// The same, with the text handed to `take`, which returns what is wrong with
// it ("unknown encoding ...") or an empty string, or throws InputError with
// a message that names the option (batch/option_values.h).
CLI::Option* addTextOption(CLI::App& command, const std::string& name, const std::string& valueName,
                           const std::string& description,
                           const std::function<std::string(const std::string&)>& take);

// --header names|units: the CSV header's names alone (the default) or with
// their units, P[mW].
void addHeaderOption(CLI::App& command, bool& unitsHeader);

std::string versionText();

}  // namespace hene
