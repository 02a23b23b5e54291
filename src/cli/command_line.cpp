#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <sstream>

#include "base/input_error.h"

namespace hene {

namespace {

// Every command's help: its usage lines, its one-line description, its
// options and subcommands, and a closing text.
class HelpLayout : public CLI::Formatter {
 public:
  HelpLayout(std::string synopsis, std::string footer)
      : synopsis_(std::move(synopsis)), footer_(std::move(footer)) {
    column_width(20);
    label("REQUIRED", "");  // a command's arguments are always required
  }

  // Replaces CLI11's own layout, so its generated usage line does not appear. The synopsis must
  // bring its own final newline, as none is added to end its last line.
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string text = synopsis_;
    if (!app->get_description().empty()) text += "\n" + app->get_description() + "\n";
    text += make_positionals(app);
    text += make_groups(app, mode);
    text += make_subcommands(app, mode);
    if (!footer_.empty()) text += "\n" + footer_;
    return text;
  }

  const std::string& synopsis() const { return synopsis_; }

 private:
  std::string synopsis_;
  std::string footer_;
};

// "hene sweep": how the user calls the command.
std::string commandPath(const CLI::App& command) {
  std::string path = command.get_name();
  for (const CLI::App* parent = command.get_parent(); parent; parent = parent->get_parent())
    path = parent->get_name() + " " + path;
  return path;
}

// The deepest command the parser went into.
const CLI::App& chosenCommand(const CLI::App& program) {
  // Without an argument get_subcommands gives the subcommands that were parsed, so before a parse,
  // or when none was named, the program itself comes back.
  const CLI::App* command = &program;
  while (!command->get_subcommands().empty()) command = command->get_subcommands().front();
  return *command;
}

// A mistake on the command line, told for the command it belongs to.
struct Mistake {
  const CLI::App* command;
  std::string message;
};

// An option of `command` (or its help), as an argument is written.
bool isOptionOf(const CLI::App& command, const std::string& argument) {
  if (argument == "-h") return true;
  if (!argument.starts_with("--")) return false;
  return command.get_option_no_throw(argument.substr(0, argument.find('='))) != nullptr;
}

// Whether an option's value is a number: its help names the value in
// capitals (N, V, CM), not a file, a destination or a choice of words.
bool takesNumber(const CLI::Option& option) {
  const std::string name = option.get_type_name();
  if (name.empty() || name == "FILE" || name == "DEST") return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// What CLI11 would read otherwise: `--name=` with nothing after it (CLI11
// would take the next argument as the value) and `--flag=value` (CLI11 would
// read --force=0 as no --force), and an option where a number belongs
// (`--D --R1 2`: CLI11 would take D's value as missing and 2 as an argument). Arguments are
// followed as CLI11 reads them: a subcommand's name enters it, an option
// that takes a value takes the next.
std::optional<Mistake> joinedValueMistake(const CLI::App& program,
                                          const std::vector<std::string>& arguments) {
  const CLI::App* command = &program;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const auto named = command->get_subcommands(
        [&argument](const CLI::App* sub) { return sub->check_name(argument); });
    if (!named.empty()) {
      command = named.front();
      continue;
    }
    if (!argument.starts_with("--")) continue;
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const CLI::Option* option = command->get_option_no_throw(name);
    if (!option) continue;
    const bool flag = option->get_expected_max() == 0;
    if (equals == std::string::npos) {
      if (flag) continue;
      // A file may be named like an option; a number may not.
      if (i + 1 < arguments.size() && takesNumber(*option) &&
          isOptionOf(*command, arguments[i + 1])) {
        return Mistake{command, "option " + name + ": " + quotedInput(arguments[i + 1]) +
                                    " is not a number; a value must follow " + name};
      }
      ++i;
    } else if (flag) {
      return Mistake{command, "option " + name + " takes no value"};
    } else if (equals + 1 == argument.size()) {
      return Mistake{command, "option " + name + " needs a value"};
    }
  }
  return std::nullopt;
}

// The edits (insertion, deletion, change, swap of neighbours) from a to b.
std::size_t editDistance(const std::string& a, const std::string& b) {
  // d[i][j] holds the edits from the first i characters of a to the first j of b; column 0 is pure
  // deletion and row 0 pure insertion.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Swapped neighbours count as one edit: --rL to --Lr costs 1, where two changes would cost
      // 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// "; did you mean --Lr?" when a known name lies within two edits of what was
// typed, and within one edit for every three characters of the shorter.
std::string didYouMean(const std::string& typed, const std::vector<std::string>& known) {
  std::string best;
  // One more than the farthest distance accepted; the strict comparison below keeps the earlier of
  // two equally near names.
  std::size_t bestDistance = 3;
  for (const std::string& name : known) {
    const std::size_t distance = editDistance(typed, name);
    // The dashes count in the length: --Lt has 4 characters, so one edit is allowed (3 <= 4) but
    // two are not (6 > 4).
    if (distance < bestDistance && 3 * distance <= std::min(typed.size(), name.size())) {
      best = name;
      bestDistance = distance;
    }
  }
  return best.empty() ? std::string() : "; did you mean " + best + "?";
}

std::string messageOf(const CLI::ParseError& error, const CLI::App& program) {
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    const std::vector<std::string> extras = program.remaining(true);
    if (!extras.empty()) {
      const std::string& first = extras.front();
      const CLI::App& command = chosenCommand(program);
      std::vector<std::string> known;
      if (first.size() > 1 && first.front() == '-') {
        const std::string typed = first.substr(0, first.find('='));
        for (const CLI::Option* option : command.get_options()) {
          for (const std::string& name : option->get_lnames()) known.push_back("--" + name);
        }
        return "unknown option " + first + didYouMean(typed, known);
      }
      for (const CLI::App* sub : command.get_subcommands({})) known.push_back(sub->get_name());
      return "unexpected argument " + first + didYouMean(first, known);
    }
  }
  std::string text = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    // "--script: 1 required FILE missing": the option ended the command line.
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos && text.ends_with(" missing"))
      return "option " + text.substr(0, colon) + " needs a value";
  }
  return text;
}

// Options of the program itself are the dialogue's: a command does not take them.
std::optional<Mistake> optionOfAnotherCommand(const CLI::App& program) {
  const CLI::App& command = chosenCommand(program);
  if (&command == &program) return std::nullopt;
  for (const CLI::Option* option : program.get_options()) {
    // The count is above 0 once the parser has met the option, as in hene --script FILE sweep, so
    // this check needs a finished parse.
    if (option->count() > 0) {
      return Mistake{&command, "option " + option->get_name(false, true) + " is not one of " +
                                   commandPath(command) + "; give it without the command"};
    }
  }
  return std::nullopt;
}

}  // namespace

void setHelpLayout(CLI::App& command, std::string synopsis, std::string footer) {
  command.formatter(std::make_shared<HelpLayout>(std::move(synopsis), std::move(footer)));
}

std::string synopsisOf(const CLI::App& command) {
  const auto layout = std::dynamic_pointer_cast<HelpLayout>(command.get_formatter());
  // A formatter of another type holds no synopsis, so a general usage line is built from the
  // command's names.
  return layout ? layout->synopsis() : "usage: " + commandPath(command) + " [OPTIONS]\n";
}

CLI::Option* addTextOption(CLI::App& command, const std::string& name, const std::string& valueName,
                           const std::string& description,
                           const std::function<std::string(const std::string&)>& take) {
  CLI::Option* option = command.add_option_function<std::vector<std::string>>(
      name,
      [name, take](const std::vector<std::string>& values) {
        if (values.size() > 1) throw CLI::ValidationError("option " + name + " given twice");
        if (values.front().empty()) throw CLI::ValidationError("option " + name + " needs a value");
        std::string wrong;
        try {
          wrong = take(values.front());
        } catch (const InputError& error) {
          // The option parsers' messages name the option themselves.
          throw CLI::ValidationError(error.what());
        }
        if (!wrong.empty()) throw CLI::ValidationError("option " + name + ": " + wrong);
      },
      description);
  option->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->type_name(valueName);
  return option;
}

void addHeaderOption(CLI::App& command, bool& unitsHeader) {
  addTextOption(command, "--header", "names|units",
                "the CSV header: the names alone (default) or each with its unit, P[mW]",
                [&unitsHeader](const std::string& text) -> std::string {
                  if (text != "names" && text != "units")
                    return quotedInput(text) + ": names or units";
                  unitsHeader = text == "units";
                  return {};
                });
}

// The variable is captured by reference and must live until the parse is over; it stays as it was
// when the option is absent.
CLI::Option* addTextOption(CLI::App& command, const std::string& name, const std::string& valueName,
                           const std::string& description, std::optional<std::string>& text) {
  return addTextOption(command, name, valueName, description, [&text](const std::string& value) {
    text = value;
    return std::string();
  });
}

std::optional<int> parseCommandLine(CLI::App& program, const std::vector<std::string>& arguments,
                                    const CommandStreams& streams) {
  std::optional<Mistake> mistake = joinedValueMistake(program, arguments);
  if (!mistake) {
    try {
      // CLI11 takes the arguments last first.
      program.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
      mistake = optionOfAnotherCommand(program);
    } catch (const CLI::CallForHelp&) {
      streams.out << program.help();
      return exit_status::finished;
    } catch (const CLI::CallForVersion& version) {
      streams.out << version.what();
      return exit_status::finished;
    } catch (const CLI::ParseError& error) {
      mistake = Mistake{&chosenCommand(program), messageOf(error, program)};
    }
  }
  if (!mistake) return std::nullopt;
  streams.err << commandPath(*mistake->command) << ": " << shownText(mistake->message) << '\n'
              << synopsisOf(*mistake->command);
  return exit_status::badCommandLine;
}

void describeProgram(CLI::App& program, DialogueOptions& options) {
  program.name("hene");
  program.description(
      "A calculator for the design of helium-neon lasers (0.63 um), on an 80 x 25 terminal.");
  program.set_help_flag("-h,--help", "show this text (for a command: hene COMMAND --help)");
  program.set_version_flag("--version", versionText(), "show the version");
  // None means the dialogue; more than one is refused.
  program.require_subcommand(0, 1);
  setHelpLayout(
      program,
      "usage: hene [--script FILE] [--printer DEST] [--printer-encoding cp866|utf-8]\n"
      "       hene --help | --version\n"
      "       hene COMMAND [OPTIONS] (see hene COMMAND --help)\n",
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
      "The exit statuses of a command are in hene COMMAND --help.\n"
      "\n"
      "Examples:\n"
      "  hene design --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1\n"
      "  printf '\\n0.2\\n\\n2\\n5\\n40\\n50\\n\\n1\\n1\\n\\n\\n' | hene --script - > "
      "frames.txt\n");
  addTextOption(program, "--script", "FILE",
                "read the keystrokes from FILE (- for standard input) and write\n"
                "every screen the program waits at to standard output; a standard\n"
                "input that is not a terminal means --script -",
                options.script);
  addTextOption(program, "--printer", "DEST",
                "where the report goes: a printer device such as /dev/usb/lp0,\n"
                "a plain file, or |COMMAND to pipe it to a command such as lp;\n"
                "without it, a new file hene-report.txt (or hene-report-N.txt)\n"
                "in the current directory",
                [&options](const std::string& value) {
                  if (value == "|") return std::string("no command after |");
                  options.printer = value;
                  return std::string();
                });
  addTextOption(program, "--printer-encoding", "cp866|utf-8",
                "the bytes of the report; default cp866 for a device, utf-8\n"
                "for a file or a command",
                [&options](const std::string& value) {
                  // The result is stored before it is checked: an unknown encoding leaves the
                  // option empty, and the returned message makes the parse fail.
                  options.printerEncoding = parsePrinterEncoding(value);
                  if (options.printerEncoding) return std::string();
                  return "unknown encoding " + value + " (cp866 or utf-8)";
                });
}

// Ends in a newline because parseCommandLine writes the text out as it is.
std::string versionText() { return std::string("hene ") + HENE_VERSION + "\n"; }

}  // namespace hene
