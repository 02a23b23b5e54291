/*
 * Pins the exact text quotedInput and shownText give for printable, control, direction-changing
 * and malformed input, and where the quoted form is cut.
 */
#include "base/input_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hene {
namespace {

TEST(QuotedInput, ShowsPrintableTextAsItIsAndTellsTheRest) {
  struct Case {
    std::string text, shown;
  };
  // Doubled backslashes in the expected texts stand for escapes spelled out as characters. Some
  // literals are split because a hex escape takes in every hex digit after it, and would swallow
  // the 2 or the b.
  for (const Case& c : std::vector<Case>{
           {"0.2", "'0.2'"},
           {"2\xC2\xB5m", "'2\xC2\xB5m'"},                // µ is printable
           {"0.2\x1b[31mRED", "'0.2\\x1b[31mRED'"},       // an escape sequence
           {"a\tb\r\n\x7f", "'a\\x09b\\x0d\\x0a\\x7f'"},  // control characters
           {"\xC2\x9B"
            "2J",
            "'\\u009b2J'"},  // the C1 escape
           {"a\xE2\x80\xAE"
            "b",
            "'a\\u202eb'"},  // right-to-left override
           {"\xFF\xC0\xAF\xED\xA0\x80", "'\\xff\\xc0\\xaf\\xed\\xa0\\x80'"},  // no UTF-8
           {"\xE2\x82", "'\\xe2\\x82'"},                                      // cut short
           {"0.2 ", "'0.2 ' (a trailing space)"},
           {"", "''"},
       }) {
    EXPECT_EQ(quotedInput(c.text), c.shown) << c.shown;
  }
}

TEST(QuotedInput, CutsAfterFortyCharactersNotBytes) {
  std::string micro;
  // Two bytes a character: 80 bytes still fit uncut, and the 41st character brings the dots.
  for (int i = 0; i < 40; ++i) micro += "\xC2\xB5";
  EXPECT_EQ(quotedInput(micro), "'" + micro + "'");
  EXPECT_EQ(quotedInput(micro + "m"), "'" + micro + "'...");
}

TEST(ShownText, AWholeMessageKeepsItsLinesAndPrintableTextAndTellsTheRest) {
  EXPECT_EQ(shownText("cannot read a\x1b[2Jb.csv: no such file\nnext line µm"),
            "cannot read a\\x1b[2Jb.csv: no such file\nnext line µm");
  // Text already quoted passes unchanged, so a message containing it can be shown whole.
  EXPECT_EQ(shownText("'0.2 ' (a trailing space)"), "'0.2 ' (a trailing space)");
}

}  // namespace
}  // namespace hene
