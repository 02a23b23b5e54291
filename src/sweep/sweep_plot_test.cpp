#include "sweep/sweep_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "design/design_run.h"

namespace hene {
namespace {

// A fixed tube of D 0.2, L 50, Lr 60 and G 1, in which the two mirror radii alone vary.
DesignResult run(float R1, float R2) { return runDesign({0.2f, R1, R2, 50, 60, 1}); }

// The case of the extension does not matter, a dot in a directory name does no harm, and a name
// without a dot has no format.
TEST(SweepPlot, FormatFromTheExtension) {
  EXPECT_EQ(plotFormatOf("a.svg"), PlotFormat::Svg);
  EXPECT_EQ(plotFormatOf("dir.x/A.PNG"), PlotFormat::Png);
  EXPECT_EQ(plotFormatOf("a.pdf"), std::nullopt);
  EXPECT_EQ(plotFormatOf("svg"), std::nullopt);
}

TEST(SweepPlot, AMapGivesEachDesignItsCellAndCategory) {
  SweepPlot plot({1, 2});
  // R1 and R2 of 0.2 and 1 m with Lr = 60 cm: only both at 1 m is stable.
  for (float R1 : {0.2f, 1.0f}) {
    // With g = 1 - Lr/R, a radius of 0.2 m gives -2 and 1 m gives 0.4. The products are 4, -0.8,
    // -0.8 and 0.16, and stability needs 0 to 1, so the last line is the stable one.
    for (float R2 : {0.2f, 1.0f}) plot.add(run(R1, R2));
  }
  std::istringstream data(plot.dataText());
  std::string header;
  std::getline(data, header);
  struct Line {
    float x, y;
    double xLow, xHigh, yLow, yHigh;
    std::string P, N;
    int multimode, category;
  };
  std::vector<Line> lines;
  // P and N are read as text because extracting the word NaN into a number would fail the stream
  // and end the loop early.
  for (Line l; data >> l.x >> l.y >> l.xLow >> l.xHigh >> l.yLow >> l.yHigh >> l.P >> l.N >>
               l.multimode >> l.category;) {
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].category, 1);  // unstable
    EXPECT_EQ(lines[i].P, "NaN");
  }
  EXPECT_EQ(lines[3].category, 0);  // lasing
  const DesignResult stable = run(1, 1);
  // Exact equality holds because the shortest text of a float reads back as the same float.
  EXPECT_EQ(std::stof(lines[3].P), stable.state.P);
  EXPECT_EQ(std::stof(lines[3].N), stable.state.N);
  EXPECT_EQ(lines[3].multimode, isMultimode(stable.state) ? 1 : 0);
  // The cells meet halfway between the values and have their value inside.
  EXPECT_EQ(lines[0].xHigh, lines[3].xLow);
  EXPECT_EQ(lines[0].yHigh, lines[3].yLow);
  // A tolerance is needed since 0.2f widened to double is not exactly 0.2.
  EXPECT_NEAR(lines[0].xHigh, 0.6, 1e-7);
  EXPECT_LT(lines[0].xLow, 0.2);
  EXPECT_GT(lines[3].yHigh, 1.0);
  const std::string script = plot.scriptText("/tmp/it's.dat", "out.svg", PlotFormat::Svg);
  // gnuplot writes a quote inside a single-quoted string as two quotes.
  EXPECT_NE(script.find("data = '/tmp/it''s.dat'"), std::string::npos);
  EXPECT_NE(script.find("set terminal svg"), std::string::npos);
  EXPECT_NE(script.find("with boxxyerror lc palette"), std::string::npos);
  EXPECT_NE(script.find("'unstable resonator'"), std::string::npos);
  // Two values per axis are too few for a log scale.
  EXPECT_EQ(script.find("logscale"), std::string::npos);
}

TEST(SweepPlot, ADesignOfNoPowerIsDrawnAsNotLasing) {
  SweepPlot plot({5});
  plot.add(runDesign({0.1f, 0.5f, 0.5f, 20, 25, 17.4f}));
  std::istringstream data(plot.dataText());
  std::string header, line;
  std::getline(data, header);
  std::getline(data, line);
  // The line ends in P, N, the multimode flag and the category.
  EXPECT_TRUE(line.ends_with(" NaN NaN 0 3")) << line;  // no P, no N: category not lasing
}

TEST(SweepPlot, ALineMarksTheRegimesAndTheModeCountOnTheRightAxis) {
  SweepPlot plot({1});
  for (float R1 : {0.5f, 1.0f, 5.0f, 100.0f}) plot.add(run(R1, 2));
  const std::string script = plot.scriptText("d", "o.png", PlotFormat::Png);
  EXPECT_NE(script.find("set terminal pngcairo"), std::string::npos);
  EXPECT_NE(script.find("axes x1y2"), std::string::npos);
  // Four positive values with a ratio of 200, above the 100 that switches to logs.
  EXPECT_NE(script.find("set logscale x"), std::string::npos);  // 0.5 to 100
  EXPECT_NE(script.find("'P, multimode'"), std::string::npos);
}

TEST(SweepPlot, AShortListCrossedWithARangeIsOneCurvePerListValue) {
  // Twelve is exactly four times three, the smallest range that still gives curves for this list.
  SweepPlot plot({1, 4});  // R1 in a list of three, Lr a range of twelve, Lr fastest
  for (const float R1 : {0.5f, 1.0f, 2.0f}) {
    for (int Lr = 20; Lr <= 130; Lr += 10) plot.add(runDesign({0.2f, R1, 5, 40, float(Lr), 1}));
  }
  const std::string script = plot.scriptText("d.dat", "p.svg", PlotFormat::Svg);
  for (const char* curve : {"title 'R1 = 0.5 m'", "title 'R1 = 1 m'", "title 'R1 = 2 m'"}) {
    EXPECT_NE(script.find(curve), std::string::npos) << curve << script;
  }
  EXPECT_EQ(script.find("boxxyerror"), std::string::npos);
  // Each curve's designs on consecutive lines, along Lr.
  std::istringstream data(plot.dataText());
  std::string line;
  std::getline(data, line);
  std::vector<std::pair<float, float>> order;
  while (std::getline(data, line)) {
    std::istringstream cells(line);
    float R1 = 0, Lr = 0;
    cells >> R1 >> Lr;
    order.emplace_back(R1, Lr);
  }
  ASSERT_EQ(order.size(), 36u);
  // Pairs compare by R1 first and then by Lr, which is the drawing order.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // A list as long as the other axis stays a map.
  SweepPlot map({1, 2});
  // Two values against two fall short of the fourfold range.
  for (const float R1 : {0.5f, 1.0f}) {
    for (const float R2 : {0.5f, 1.0f}) map.add(run(R1, R2));
  }
  EXPECT_NE(map.scriptText("d.dat", "p.svg", PlotFormat::Svg).find("boxxyerror"),
            std::string::npos);
}

// A range of one value ("--Lr 50,50,50"): points in a range set around it, for
// gnuplot has none to take and would warn.
TEST(SweepPlot, AnAxisOfOneValueIsDrawnAsPointsInARangeOfItsOwn) {
  SweepPlot line({4});
  for (int k = 0; k < 3; ++k) line.add(runDesign({0.2f, 2, 5, 40, 50, 1}));
  const std::string script = line.scriptText("d", "o.svg", PlotFormat::Svg);
  EXPECT_NE(script.find("set xrange [47.5:52.5]\n"), std::string::npos) << script;
  EXPECT_EQ(script.find("linespoints"), std::string::npos) << script;
  EXPECT_EQ(script.find("with steps"), std::string::npos) << script;
}

}  // namespace
}  // namespace hene
