/*
 * Checks that text put into a gnuplot script stays inside its quotes: a single quote is doubled,
 * and control characters are refused.
 */
#include "batch/plot_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hene {
namespace {

TEST(PlotQuoted, DoublesQuotesAndRefusesWhatWouldEndTheCommand) {
  EXPECT_EQ(plotQuoted("it's a-b/c d"), "'it''s a-b/c d'");
  EXPECT_EQ(plotQuoted(""), "''");
  // The length is given for the third text, since its NUL would otherwise end it.
  for (const std::string& text :
       {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3), std::string("\x7f")}) {
    EXPECT_THROW(plotQuoted(text), std::invalid_argument);
  }
  EXPECT_THROW(plotHeader("picture\n! rm x", PlotFormat::Svg), std::invalid_argument);
}

}  // namespace
}  // namespace hene
