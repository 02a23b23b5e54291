#pragma once
// The command line of hene.
//
//   hene [--script FILE] [--printer DEST] [--printer-encoding cp866|utf-8]
//   hene --help | --version
//   hene sweep ...   (the arguments after the word go to the sweep)
//
// A further mode (a subcommand word such as `hene sweep ...`) slots in as
// another Action: parseCommandLine recognises the word as the first argument
// and main dispatches on the Action.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_destination.h"

namespace hene {

struct CommandLine {
  enum class Action { Run, Help, Version, Sweep, Error };

  Action action = Action::Run;
  std::optional<std::string> script;  // keystroke file; "-" is standard input
  PrinterOptions printer;
  std::string error;  // for Action::Error: what was wrong, without the usage text
  std::vector<std::string_view> sweepArguments;  // for Action::Sweep: those after the word
};

// The arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string_view>& arguments);

// The two usage lines, for a mistake on the command line.
std::string synopsisText();
// The whole text of --help.
std::string usageText();
std::string versionText();

// Exit statuses of the program.
namespace exit_status {
inline constexpr int finished = 0;
inline constexpr int fault = 1;
inline constexpr int badCommandLine = 2;
inline constexpr int scriptEnded = 3;
inline constexpr int noTerminal = 4;    // no terminal with cursor addressing to draw on
inline constexpr int outputFailed = 5;  // standard output could not be written
inline constexpr int internalError = 6;
}  // namespace exit_status

}  // namespace hene
