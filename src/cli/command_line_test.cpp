/*
 * Checks the command line from the argument list to the exit status: which values are stored, what
 * help and version print, and what is told of a mistake. The tests go through parse(), which
 * builds a fresh program with the one command "try", runs parseCommandLine on string streams and
 * gathers the results in a Parsed. An empty status means that the line was accepted and something
 * is to be run; a set status is the number the program ends with.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <sstream>

namespace hene {
namespace {

// The program's command line with one stand-in command, as main builds it.
struct Parsed {
  std::optional<int> status;
  std::string out, err;
  DialogueOptions dialogue;
  // Filled through the reference given to addTextOption, so it stays empty when --value is not
  // given.
  std::optional<std::string> commandValue;
  // Set by the callback of try. The status alone cannot tell this, as it is empty both for a bare
  // line and for an accepted command.
  bool commandChosen = false;
};

// The program and its command keep references into `parsed`, which is declared before them and so
// outlives them. Two calls share nothing.
Parsed parse(const std::vector<std::string>& arguments) {
  Parsed parsed;
  CLI::App program;
  describeProgram(program, parsed.dialogue);
  CLI::App* command = program.add_subcommand("try", "a command");
  setHelpLayout(*command, "usage: hene try [--value V]\n");
  addTextOption(*command, "--value", "V", "a value", parsed.commandValue);
  command->callback([&parsed] { parsed.commandChosen = true; });
  std::ostringstream out, err;
  // The false says that standard error is no terminal. The string streams are read after the call
  // because help and complaints are written during it.
  parsed.status = parseCommandLine(program, arguments, {out, err, false});
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(CommandLine, NoArgumentsRunsTheDialogue) {
  // Each optional must stay unset on an empty line, which shows that describeProgram puts no
  // default of its own into them.
  const Parsed parsed = parse({});
  EXPECT_FALSE(parsed.status);
  EXPECT_FALSE(parsed.commandChosen);
  EXPECT_FALSE(parsed.dialogue.script);
  EXPECT_FALSE(parsed.dialogue.printer);
  EXPECT_FALSE(parsed.dialogue.printerEncoding);
}

TEST(CommandLine, OptionsWithSeparateAndJoinedValues) {
  // The joined form ends the name at the = and keeps the rest whole, so the | and the spaces of
  // "|lp -d office" stay in the value. The encoding's name becomes its enum value while parsing.
  const Parsed parsed =
      parse({"--script", "keys.txt", "--printer=|lp -d office", "--printer-encoding", "cp866"});
  ASSERT_FALSE(parsed.status) << parsed.err;
  EXPECT_EQ(parsed.dialogue.script, "keys.txt");
  EXPECT_EQ(parsed.dialogue.printer, "|lp -d office");
  EXPECT_EQ(parsed.dialogue.printerEncoding, PrinterEncoding::Cp866);

  // A lone - is stored as it stands and is not taken for an option.
  const Parsed stdinScript = parse({"--script", "-", "--printer-encoding=utf-8"});
  EXPECT_EQ(stdinScript.dialogue.script, "-");
  EXPECT_EQ(stdinScript.dialogue.printerEncoding, PrinterEncoding::Utf8);

  // A value that looks like an option is still the value of the option before it.
  EXPECT_EQ(parse({"--script", "--help"}).dialogue.script, "--help");
}

TEST(CommandLine, ACommandTakesItsOwnOptions) {
  // A negative number needs no joined form: -1 follows an option that wants a value and is not
  // read as an option itself.
  const Parsed parsed = parse({"try", "--value", "-1"});
  EXPECT_FALSE(parsed.status) << parsed.err;
  EXPECT_TRUE(parsed.commandChosen);
  EXPECT_EQ(parsed.commandValue, "-1");
}

TEST(CommandLine, HelpAndVersionEndWithStatusZero) {
  // Help is given even after other options: --script x before it does not change the status. The
  // first list names its type because the type of the whole list cannot be deduced from bare inner
  // braces.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--help"}, {"-h"}, {"--script", "x", "--help"}}) {
    const Parsed help = parse(arguments);
    EXPECT_EQ(help.status, exit_status::finished);
    // rfind from position 0 can match at the start only, so 0 means that the text begins with the
    // usage line.
    EXPECT_EQ(help.out.rfind("usage: hene [--script FILE]", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--printer-encoding cp866|utf-8"), std::string::npos);
    EXPECT_NE(help.out.find("try"), std::string::npos) << "the commands are listed";
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  }
  const Parsed commandHelp = parse({"try", "--help"});
  EXPECT_EQ(commandHelp.status, exit_status::finished);
  EXPECT_EQ(commandHelp.out.rfind("usage: hene try", 0), 0u) << commandHelp.out;
  EXPECT_NE(commandHelp.out.find("--value V"), std::string::npos);

  const Parsed version = parse({"--version"});
  EXPECT_EQ(version.status, exit_status::finished);
  EXPECT_EQ(version.out, std::string("hene ") + HENE_VERSION + "\n");
}

TEST(CommandLine, MistakesAreToldWithTheUsageOfTheirCommand) {
  // `told` is the complaint line alone; the loop below adds the usage expected after it.
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  // "--script=" is an empty value and does not take the next argument, so "--script=",
  // "--printer", "x" is a mistake of --script. Letter case counts: --Value and UTF8 are refused. A
  // near miss such as tyr gets a hint, while stray gets none. A program option given before try is
  // told in the name of try.
  const Case cases[] = {
      {{"--bogus"}, "hene: unknown option --bogus\n"},
      {{"-x"}, "hene: unknown option -x\n"},
      {{"stray"}, "hene: unexpected argument stray\n"},
      {{"--script"}, "hene: option --script needs a value\n"},
      {{"--script="}, "hene: option --script needs a value\n"},
      {{"--script=", "--printer", "x"}, "hene: option --script needs a value\n"},
      {{"--printer", ""}, "hene: option --printer needs a value\n"},
      {{"--printer", "|"}, "hene: option --printer: no command after |\n"},
      {{"--printer-encoding", "latin1"},
       "hene: option --printer-encoding: unknown encoding latin1 (cp866 or utf-8)\n"},
      {{"--printer-encoding", "UTF8"},
       "hene: option --printer-encoding: unknown encoding UTF8 (cp866 or utf-8)\n"},
      {{"--script", "a", "--script", "b"}, "hene: option --script given twice\n"},
      {{"try", "--value"}, "hene try: option --value needs a value\n"},
      {{"try", "--value=", "x"}, "hene try: option --value needs a value\n"},
      {{"try", "--Value", "1"}, "hene try: unknown option --Value; did you mean --value?\n"},
      {{"tyr"}, "hene: unexpected argument tyr; did you mean try?\n"},
      {{"try", "--valeu=1"}, "hene try: unknown option --valeu=1; did you mean --value?\n"},
      {{"try", "--script", "x"}, "hene try: unknown option --script\n"},
      {{"--script", "x", "try"},
       "hene try: option --script is not one of hene try; give it without the command\n"},
      {{"try", "try"}, "hene try: unexpected argument try\n"},
      {{"--help=yes"}, "hene: option --help takes no value\n"},
      {{"try", "--help=no"}, "hene try: option --help takes no value\n"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = parse(c.arguments);
    EXPECT_EQ(parsed.status, exit_status::badCommandLine) << c.told;
    EXPECT_EQ(parsed.out, "");
    // The start of the message decides which usage follows. The complaint about tyr names try but
    // begins with "hene:", so the program's usage is expected.
    const bool ofTheCommand = c.told.starts_with("hene try");
    // The whole text is compared, so an extra line or a missing newline fails too.
    EXPECT_EQ(parsed.err, c.told + (ofTheCommand ? "usage: hene try [--value V]\n"
                                                 : "usage: hene [--script FILE] [--printer DEST] "
                                                   "[--printer-encoding cp866|utf-8]\n"
                                                   "       hene --help | --version\n"
                                                   "       hene COMMAND [OPTIONS] (see hene "
                                                   "COMMAND --help)\n"));
  }
}

}  // namespace
}  // namespace hene
