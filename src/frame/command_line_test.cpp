/*
 * Feeds argument lists to parseCommandLine and checks the fields of the result: the defaults, both
 * ways to write a value, help and version, and a table of mistakes. Error messages are only
 * required to be there, not to have a certain wording.
 */
#include "frame/command_line.h"

#include <gtest/gtest.h>

namespace hene {
namespace {

// The vector is gone once the call is over; the result stays usable, as the texts the tests pass
// are string literals.
CommandLine parse(std::vector<std::string_view> arguments) { return parseCommandLine(arguments); }

TEST(CommandLine, NoArgumentsRunsInteractively) {
  const CommandLine line = parse({});
  EXPECT_EQ(line.action, CommandLine::Action::Run);
  EXPECT_FALSE(line.script);
  EXPECT_FALSE(line.printer.destination);
  EXPECT_FALSE(line.printer.encoding);
}

TEST(CommandLine, OptionsWithSeparateAndJoinedValues) {
  // The bar and the spaces belong to the value, which starts right after the '='.
  const CommandLine line =
      parse({"--script", "keys.txt", "--printer=|lp -d office", "--printer-encoding", "cp866"});
  ASSERT_EQ(line.action, CommandLine::Action::Run);
  EXPECT_EQ(line.script, "keys.txt");
  EXPECT_EQ(line.printer.destination, "|lp -d office");
  EXPECT_EQ(line.printer.encoding, PrinterEncoding::Cp866);

  const CommandLine stdinScript = parse({"--script", "-", "--printer-encoding=utf-8"});
  EXPECT_EQ(stdinScript.script, "-");
  EXPECT_EQ(stdinScript.printer.encoding, PrinterEncoding::Utf8);
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(parse({"--script", "x", "--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
  // Built from the same macro as the text under test, so a new version number needs no change
  // here.
  EXPECT_EQ(versionText(), std::string("hene ") + HENE_VERSION + "\n");
  EXPECT_NE(usageText().find("--printer-encoding cp866|utf-8"), std::string::npos);
}

// The last case shows that help does not stop the parse: the unknown option after it still counts.
TEST(CommandLine, MistakesAreErrors) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"--bogus"},
      {"-x"},
      {"stray"},
      {"--script"},
      {"--script="},
      {"--printer", ""},
      {"--printer", "|"},
      {"--printer-encoding", "latin1"},
      {"--printer-encoding", "UTF8"},
      {"--script", "a", "--script", "b"},
      {"--help=yes"},
      {"--help", "--bogus"},
  };
  for (const auto& arguments : cases) {
    const CommandLine line = parse(arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Error) << arguments.front();
    EXPECT_FALSE(line.error.empty());
  }
}

}  // namespace
}  // namespace hene
