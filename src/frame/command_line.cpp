/*
 * Turns the arguments into one CommandLine that says what to do, and builds the texts for help,
 * version and mistakes. The parse is one pass from left to right; the first mistake returns a new
 * CommandLine with Action::Error, so whatever was gathered before it is dropped. Help and version
 * are only noted on the way and decided after the loop. Nothing is opened or printed here.
 */
#include "frame/command_line.h"

namespace hene {

namespace {

// Both views point into the argument they were split from, so they are valid only as long as its
// text.
struct OptionValue {
  std::string_view name;
  std::optional<std::string_view> value;  // from --name=value
};

// Splits at the first '=', so a value may hold more of them: "--printer=|lp -o a=b" gives
// "--printer" and "|lp -o a=b". No '=' gives nullopt, which is not the same as the empty value of
// "--script=".
OptionValue splitOption(std::string_view argument) {
  const auto equals = argument.find('=');
  if (equals == std::string_view::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

CommandLine failure(std::string message) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = std::move(message);
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  // The word counts only in first place: in "--script sweep" it is a file name, and after
  // "--version" an unexpected argument. What follows it is passed on unchecked, as views, so the
  // caller's text must outlive the result.
  if (!arguments.empty() && arguments.front() == "sweep") {
    line.action = CommandLine::Action::Sweep;
    line.sweepArguments.assign(arguments.begin() + 1, arguments.end());
    return line;
  }
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const OptionValue option = splitOption(argument);
    const bool takesValue = option.name == "--script" || option.name == "--printer" ||
                            option.name == "--printer-encoding";
    if (option.name == "--help" || option.name == "-h") {
      if (option.value) return failure("option --help takes no value");
      help = true;
      continue;
    }
    if (option.name == "--version") {
      if (option.value) return failure("option --version takes no value");
      version = true;
      continue;
    }
    if (!takesValue) {
      // The test for emptiness guards front(). A lone "-" is told as an unexpected argument, not
      // as an unknown option.
      if (!argument.empty() && argument.front() == '-' && argument != "-") {
        return failure("unknown option " + std::string(argument));
      }
      return failure("unexpected argument " + std::string(argument));
    }
    std::string_view value;
    if (option.value) {
      value = *option.value;
    } else if (i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, so "--script --help" names a script
      // called "--help"; the increment keeps the loop from reading it again as an option.
      value = arguments[++i];
    } else {
      return failure("option " + std::string(option.name) + " needs a value");
    }
    // Catches an empty value in both forms, "--script=" and "--script" followed by an empty
    // argument.
    if (value.empty()) return failure("option " + std::string(option.name) + " needs a value");

    if (option.name == "--script") {
      if (line.script) return failure("option --script given twice");
      line.script = std::string(value);
    } else if (option.name == "--printer") {
      if (line.printer.destination) return failure("option --printer given twice");
      if (value == "|") return failure("option --printer: no command after |");
      line.printer.destination = std::string(value);
    } else {
      // Only --printer-encoding is left here, as takesValue lets three names through; a fourth
      // would need a branch of its own above.
      if (line.printer.encoding) return failure("option --printer-encoding given twice");
      line.printer.encoding = parsePrinterEncoding(value);
      if (!line.printer.encoding) {
        return failure("option --printer-encoding: unknown encoding " + std::string(value) +
                       " (cp866 or utf-8)");
      }
    }
  }
  // Reached only when the whole line was in order, so "--help --bogus" is an error. Help wins over
  // version, and either wins over a run: "--script x --help" shows the help.
  if (help) {
    line.action = CommandLine::Action::Help;
  } else if (version) {
    line.action = CommandLine::Action::Version;
  }
  return line;
}

std::string synopsisText() {
  return "usage: hene [--script FILE] [--printer DEST] [--printer-encoding cp866|utf-8]\n"
         "       hene --help | --version\n"
         "       hene sweep OPTIONS (see hene sweep --help)\n";
}

// Starts with the synopsis, so the two cannot differ. The statuses below are written out by hand:
// a change to exit_status must be made here as well.
std::string usageText() {
  return synopsisText() +
         "\n"
         "A calculator for the design of helium-neon lasers (0.63 um), on an 80 x 25 terminal.\n"
         "\n"
         "  --script FILE     read the keystrokes from FILE (- for standard input) and write\n"
         "                    every screen the program waits at to standard output; a standard\n"
         "                    input that is not a terminal means --script -\n"
         "  --printer DEST    where the report goes: a printer device such as /dev/usb/lp0,\n"
         "                    a plain file, or |COMMAND to pipe it to a command such as lp;\n"
         "                    without it, a new file hene-report.txt (or hene-report-N.txt)\n"
         "                    in the current directory\n"
         "  --printer-encoding cp866|utf-8\n"
         "                    the bytes of the report; default cp866 for a device, utf-8\n"
         "                    for a file or a command\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "Exit status:\n"
         "  0  normal end (also after --help and --version)\n"
         "  1  a fault report ended the program (a printer failure is fault 24, 27 or 57)\n"
         "  2  bad command line, or a keystroke script that cannot be read\n"
         "  3  the keystroke script ended while the program waited for input\n"
         "  4  no terminal that can show the screen (none, an unknown TERM, or one\n"
         "     without cursor addressing such as TERM=dumb)\n"
         "  5  standard output could not be written (the screens of --script, or this text)\n"
         "  6  an internal failure\n"
         "A signal such as Ctrl-C ends the program by that signal (status 128 + its number).\n"
         "\n"
         "hene sweep runs many designs at once, without the dialogue, and writes one CSV line\n"
         "per design: --D, --R1, --R2, --L, --Lr, --G each take a value, a list (0.5,1,2) or\n"
         "a range (20:150:5, end included), or --designs FILE reads them from a CSV file;\n"
         "--out FILE, --plot FILE.svg|.png, --jobs N, --force. hene sweep --help tells more.\n"
         "Its exit status: 0 done, 1 the table could not be written, 2 bad input (nothing is\n"
         "run), 3 the plot could not be made (the table is written), 5 and 6 as above.\n";
}

std::string versionText() { return std::string("hene ") + HENE_VERSION + "\n"; }

}  // namespace hene
