/*
 * Checks the scripts as text, without running gnuplot: quoting by exact comparison, the pictures
 * by fragments that must occur in them.
 */
#include "plot/plot_script.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hene {
namespace {

TEST(PlotQuoted, DoublesQuotesAndRefusesWhatWouldEndTheCommand) {
  EXPECT_EQ(plotQuoted("it's a-b/c d"), "'it''s a-b/c d'");
  EXPECT_EQ(plotQuoted(""), "''");
  // The explicit length 3 keeps the zero byte inside the string; built from the bare literal it
  // would be just "a", which is accepted.
  for (const std::string& text :
       {std::string("a\nb"), std::string("a\rb"), std::string("a\0b", 3), std::string("\x7f")}) {
    EXPECT_THROW(plotQuoted(text), std::invalid_argument);
  }
  EXPECT_THROW(plotHeader("picture\n! rm x", PlotFormat::Svg), std::invalid_argument);
}

TEST(PlotScripts, TheHistogramMarksItsPointsAndTheSearchItsEvaluations) {
  const std::string histogram =
      histogramPlotScript("d", "p.svg", PlotFormat::Svg, "t", "P, mW", 0.5,
                          {{19.5, "5 %", "#c0392b"}, {20.25, "nominal", "#2e8b57"}});
  // The second mark must carry tag 2, which shows that the numbering advances. The fragments stop
  // before the line style and colours, so those can change without failing here.
  for (const char* line : {"set arrow 1 from first 19.5, graph 0 to first 19.5, graph 1",
                           "set label 1 '5 %' at first 19.5", "set label 2 'nominal'"}) {
    EXPECT_NE(histogram.find(line), std::string::npos) << line << histogram;
  }
  const std::string search = searchPlotScript("d", "p.svg", PlotFormat::Svg, "P, mW");
  for (const char* series : {"using 1:($4==1 ? $3 : NaN)", "using 1:($4==0 ? 0.02 : NaN) axes x1y2",
                             "using 1:2 with steps"}) {
    EXPECT_NE(search.find(series), std::string::npos) << series << search;
  }
}

}  // namespace
}  // namespace hene
