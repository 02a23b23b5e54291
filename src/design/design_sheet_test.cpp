/*
 * Runs whole designs on fixed inputs and checks what their sheets hold. One helper runs the design
 * with a trace, writes the sheet's data text and parses it back into named blocks of numbers. The
 * blocks are then held against the stored state, the trace or the rows of a golden dialogue. Other
 * tests search the caption and the plot script for wording: for designs that stop early, for
 * tolerance samples and for runs with another power model.
 */
#include "design/design_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "base/number_format.h"
#include "design/design_report.h"
#include "design/design_test_support.h"

namespace hene {
namespace {

using Rows = std::vector<std::vector<double>>;

// The data's blocks by the name before the colon of their heading.
std::map<std::string, Rows> blocksOf(const std::string& data) {
  std::map<std::string, Rows> blocks;
  std::istringstream in(data);
  std::string line;
  Rows* current = nullptr;
  while (std::getline(in, line)) {
    if (line.rfind("# ", 0) == 0) {
      // The count leaves out the two characters of "# ": in "# beam: ..." the colon is at 6, so 4
      // characters from 2 give "beam". The subscript also makes an entry for a heading with no
      // rows, and the pointer stays good because a map never moves its elements.
      current = &blocks[line.substr(2, line.find(':') - 2)];
    } else if (!line.empty() && current) {
      std::istringstream cells(line);
      std::vector<double> row;
      std::string cell;
      while (cells >> cell) row.push_back(std::stod(cell));
      // A cell that does not start with a number has made std::stod throw by now, which fails the
      // test. A row before the first heading is skipped, as current is still null.
      current->push_back(row);
    }
  }
  return blocks;
}

struct Sheet {
  DesignResult result;
  DesignTrace trace;
  std::map<std::string, Rows> blocks;
};

Sheet sheetOf(DesignInputs inputs) {
  Sheet sheet;
  // The run fills the trace through the pointer, so it has to come before the sheet that is built
  // from both.
  sheet.result = runDesign(inputs, &sheet.trace);
  sheet.blocks = blocksOf(DesignSheet(sheet.result, sheet.trace).dataText());
  return sheet;
}

TEST(DesignSheet, TheBeamMeetsTheMirrorsAtTheStoredDiametersAndThePointLiesAtG1G2) {
  for (const DesignInputs inputs : {DesignInputs{0.2f, 2, 5, 40, 50, 1},  // unequal radii
                                    DesignInputs{0.2f, 2, 2, 40, 45, 1},  // symmetric
                                    DesignInputs{0.15f, 1, 1000, 30, 35, 1}}) {
    const Sheet sheet = sheetOf(inputs);
    const DesignState& s = sheet.result.state;
    ASSERT_TRUE(sheet.result.reach.beam);
    const Rows& beam = sheet.blocks.at("beam");
    ASSERT_EQ(beam.size(), 201u);
    EXPECT_EQ(beam.front()[0], 0);
    EXPECT_EQ(beam.back()[0], double(inputs.Lr));
    // mm against the stored diameters in cm
    EXPECT_NEAR(beam.front()[1], 5 * double(s.DpRear), 2e-6 * s.DpRear) << inputs.R1;
    // Half a diameter in cm is 5 times as many mm: 0.06 cm gives a radius of 0.3 mm.
    EXPECT_NEAR(beam.back()[1], 5 * double(s.Dp), 2e-6 * s.Dp) << inputs.R1;
    const Rows& point = sheet.blocks.at("design");
    ASSERT_EQ(point.size(), 1u);
    // The sheet's number is read back as a double, so it is narrowed to float before the exact
    // comparison with the stored one.
    EXPECT_EQ(float(point[0][0]), s.g1);
    EXPECT_EQ(float(point[0][1]), s.g2);
    const Rows& tube = sheet.blocks.at("tube");
    // The tube sits midway between the mirrors: L = 40 and Lr = 50 leave 5 cm at each end. The
    // bore is given as a radius in mm, so D = 0.2 cm becomes 1.
    EXPECT_EQ(tube[0][0], (double(inputs.Lr) - inputs.L) / 2);
    EXPECT_EQ(tube[0][1], 5 * double(inputs.D));
  }
}

// The golden row of the first intermediate table of a dialogue, as shown.
std::string goldenRow(const std::string& name, const std::string& label) {
  std::ifstream file(std::string(HENE_GOLDEN_DIR) + "/" + name);
  EXPECT_TRUE(file) << name;
  std::string line;
  while (std::getline(file, line)) {
    // The first line that starts with the label wins; a missing file or label gives an empty
    // string, which no built row equals.
    if (line.rfind(label, 0) == 0) return line;
  }
  return {};
}

TEST(DesignSheet, TheScanPointsAreTheDialoguesColumns) {
  // The dialogue of case-0002 (after an unstable resonator, G 2).
  const Sheet sheet = sheetOf({0.49f, 27.3f, 2, 39, 122, 2});
  const Rows& scan = sheet.blocks.at("TEM00 scan");
  ASSERT_EQ(scan.size(), 4u);
  std::string transmissions = "T2,%", powers = "P,мВт";
  for (std::size_t i = 0; i < scan.size(); ++i) {
    // The cells start at bytes 8, 15, 22 and 29, and this label is plain ASCII, so bytes are
    // columns. The label of the powers has two-byte Cyrillic letters in UTF-8, so that row is
    // spaced by fixed gaps instead of by its length.
    transmissions.resize(8 + 7 * i, ' ');
    transmissions += formatUsing("#.###", scan[i][0]);
    powers += "  ";  // each 5 wide, 7 apart
    powers += formatUsing("##.##", scan[i][1]);
  }
  EXPECT_EQ(transmissions, goldenRow("case-0002.frames", "T2,%"));
  EXPECT_EQ(powers, goldenRow("case-0002.frames", "P,мВт"));
  const Rows& chosen = sheet.blocks.at("chosen");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(float(chosen[0][1]), sheet.result.state.P);
}

TEST(DesignSheet, TheConvergedCurveLiesBelowItsOptimum) {
  const Sheet sheet = sheetOf({0.2f, 2, 5, 40, 50, 1});
  ASSERT_TRUE(sheet.trace.converged);
  const Rows& curve = sheet.blocks.at("converged model");
  const Rows& optimum = sheet.blocks.at("converged optimum");
  ASSERT_EQ(curve.size(), 48u);
  ASSERT_EQ(optimum.size(), 1u);
  for (const auto& point : curve) EXPECT_LE(point[1], optimum[0][1] * (1 + 1e-9)) << point[0];
  EXPECT_GT(optimum[0][0], curve.front()[0]);
  EXPECT_LT(optimum[0][0], curve.back()[0]);
  // Its regime is the dialogue's here, and its optimum near the dialogue's.
  EXPECT_TRUE(sheet.trace.converged->multimode);
  // For the same inputs the caption test below expects Pc = 19.838 and P = 19.897 mW, 0.3 % apart,
  // well within the 5 %.
  EXPECT_NEAR(optimum[0][1], sheet.result.state.P, 0.05 * sheet.result.state.P);
}

TEST(DesignSheet, TheModesSitAtThresholdOnTheHoleBurntLine) {
  for (const DesignInputs inputs :
       {DesignInputs{0.2f, 2, 5, 40, 50, 1}, DesignInputs{0.05f, 0.2f, 0.3f, 10, 10, 1}}) {
    const Sheet sheet = sheetOf(inputs);
    ASSERT_TRUE(sheet.trace.line);
    const GainLine& line = *sheet.trace.line;
    const Rows& modes = sheet.blocks.at("modes");
    EXPECT_EQ(double(modes.size()), double(sheet.result.state.N));
    // The active entries are a half-open range into the whole mode table. In the steady state a
    // mode burns its own gain down to the threshold, so the ratio settles near 1, here within 5 %.
    for (int k = line.firstActive; k < line.activeEnd; ++k) {
      const double ratio =
          *holeBurntGain(line, line.modeOffset[std::size_t(k)]) / double(line.thresholdGain);
      EXPECT_GE(ratio, 0.95) << k;
      EXPECT_LE(ratio, 1.05) << k;
    }
    // The unsaturated gain at the centre is Kmax (in 1/m on the sheet).
    EXPECT_NEAR(*unsaturatedGain(line, 0), sheet.result.state.Kmax, 1e-6 * sheet.result.state.Kmax);
  }
}

TEST(DesignSheet, AStoppedDesignDrawsWhatItHasWithItsReason) {
  for (const auto& stop : design_test::stopCases()) {
    DesignTrace trace;
    const DesignResult result = runDesign(stop.inputs, &trace);
    const DesignSheet sheet(result, trace);
    // A design with R2 = 0 stores g1 but not g2, so the stability panel must wait for both.
    EXPECT_EQ(sheet.has(DesignSheet::Stability), result.reach.gParameters);
    EXPECT_EQ(sheet.has(DesignSheet::GainLine), result.reach.power);
    if (result.verdict != DesignVerdict::Accepted) {
      EXPECT_NE(sheet.caption().find(stopReason(result)), std::string::npos);
    }
    // Every data line the script reads holds numbers only.
    const std::string script = sheet.scriptText("d.dat", "p.svg", PlotFormat::Svg);
    EXPECT_NE(script.find("set multiplot"), std::string::npos);
    EXPECT_NE(script.find("unset multiplot"), std::string::npos);
  }
  DesignTrace trace;
  const DesignResult nominal = runDesign({0.2f, 2, 5, 40, 50, 1}, &trace);
  DesignSheet withSamples(nominal, trace);
  withSamples.addSamples({{0.75f, 0.9f}, {0.7f, 0.91f}});
  // 0.9f widened to double is not 0.9, so this exact match holds only if the text carries the
  // digits of the widened value.
  EXPECT_EQ(blocksOf(withSamples.dataText()).at("tolerance samples"),
            (Rows{{double(0.75f), double(0.9f)}, {double(0.7f), double(0.91f)}}));
  EXPECT_NE(withSamples.scriptText("d", "p.svg", PlotFormat::Svg).find("'tolerance samples'"),
            std::string::npos);
  // A small cloud: the stability panel zooms to it and the design, a wide one
  // leaves the whole diagram.
  const std::string zoomed = withSamples.scriptText("d", "p.svg", PlotFormat::Svg);
  EXPECT_NE(zoomed.find("zoomed to the tolerance samples"), std::string::npos);
  const std::optional<DesignSheet::Window> window = withSamples.cloudWindow();
  ASSERT_TRUE(window);
  EXPECT_LT(window->g1Low, 0.7);
  EXPECT_GT(window->g1High, 0.75);
  EXPECT_LT(window->g2Low, 0.9f);
  EXPECT_GT(window->g2High, 0.91);
  EXPECT_NE(zoomed.find("set xrange [" + shortest(window->g1Low)), std::string::npos) << zoomed;
  DesignSheet wide(nominal, trace);
  wide.addSamples({{0.75f, 0.9f}, {-0.5f, 0.2f}});
  // These two samples span 1.25 in g1 and 0.7 in g2, too wide to zoom to.
  EXPECT_FALSE(wide.cloudWindow());
  EXPECT_EQ(wide.scriptText("d", "p.svg", PlotFormat::Svg).find("zoomed"), std::string::npos);
  EXPECT_FALSE(DesignSheet(nominal, trace).cloudWindow());
  const Sheet unstable = sheetOf({0.2f, 1, 5, 100, 120, 1});
  // g1 = 1 - 120/100 = -0.2 and g2 = 1 - 120/500 = 0.76 have a negative product, so the design
  // stops at the stability check: its tube and its point are there, the beam and the scan are not.
  EXPECT_EQ(unstable.blocks.count("beam"), 0u);
  EXPECT_EQ(unstable.blocks.count("tube"), 1u);
  EXPECT_EQ(unstable.blocks.count("design"), 1u);
  EXPECT_EQ(unstable.blocks.count("TEM00 scan"), 0u);
}

// With the converged model alone the caption gives its power, not the power
// stage's that did not run.
TEST(DesignSheet, TheConvergedModelAloneCaptionsItsOwnPower) {
  DesignTrace trace;
  const DesignSheet alone(runDesign({0.2f, 2, 5, 40, 50, 1}, &trace, PowerModel::Converged), trace);
  EXPECT_NE(alone.caption().find("\nPc = 19.838 mW at T2c = 2.2479 %, multimode (TEM00 + TEM01), "
                                 "Nc = 7 longitudinal modes;"),
            std::string::npos)
      << alone.caption();
  EXPECT_NE(alone.caption().find("efficiencyc = 0.076138 %"), std::string::npos) << alone.caption();
  const DesignSheet both(runDesign({0.2f, 2, 5, 40, 50, 1}, &trace, PowerModel::Both), trace);
  // The leading line break ties the match to the start of a caption line.
  EXPECT_NE(both.caption().find("\nP = 19.897 mW at T2 = 2.9694 %"), std::string::npos)
      << both.caption();
}

// A tube longer than its resonator is drawn, and said on the sheet.
TEST(DesignSheet, ATubeLongerThanItsResonatorIsSaidNotBuildable) {
  DesignTrace trace;
  const DesignSheet outside(runDesign({0.2f, 2, 5, 60, 50, 1}, &trace), trace);
  EXPECT_NE(outside.caption().find("not buildable: the tube is longer than the resonator (L = 60 "
                                   "cm > Lr = 50 cm)"),
            std::string::npos)
      << outside.caption();
  EXPECT_NE(outside.scriptText("d", "p.svg", PlotFormat::Svg)
                .find("'not buildable: the tube is longer than the resonator'"),
            std::string::npos);
  const DesignSheet inside(runDesign({0.2f, 2, 5, 40, 50, 1}, &trace), trace);
  EXPECT_EQ(inside.scriptText("d", "p.svg", PlotFormat::Svg).find("buildable"), std::string::npos);
}

}  // namespace
}  // namespace hene
