// The physical model in a design's run: which designs it runs, what each
// --model writes, its blocks in the text, and the eigenmode on the sheet.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "design/design_report.h"
#include "design/design_run.h"
#include "design/design_sheet.h"
#include "design/design_trace.h"
#include "design/design_values.h"
#include "design/result_csv.h"

namespace hene {
namespace {

const DesignInputs kJumpExample = {0.2f, 6.5f, 9.7f, 50, 60, 1};

// The resonator stage's geometry checks decide which designs the physical
// model runs; its loss tables and generation condition do not, and a tube
// longer than its resonator is no physical resonator.
TEST(PhysicalDesign, TheGeometryChecksDecideWhichDesignsRun) {
  struct Case {
    DesignInputs inputs;
    DesignVerdict dialogue;
    std::optional<DesignVerdict> physical;  // none: whatever its eigenmodes say, it runs
    bool ran;
  };
  const Case cases[] = {
      {kJumpExample, DesignVerdict::Accepted, DesignVerdict::Accepted, true},
      // The tables' TEM00 loss of 11 % beats the gain 2 Kmax L.
      {{0.1f, 2, 1, 10, 40, 1}, DesignVerdict::NoGeneration, std::nullopt, true},
      {{0.2f, 1, 5, 100, 120, 1}, DesignVerdict::Unstable, DesignVerdict::Unstable, false},
      {{0.05f, 10, 10, 30, 100, 1},
       DesignVerdict::ModeTooLarge,
       DesignVerdict::ModeTooLarge,
       false},
      {{0.2f, 2, 5, 60, 50, 1}, DesignVerdict::Accepted, DesignVerdict::NoPhysicalResonator, true},
  };
  for (const Case& c : cases) {
    const DesignResult all = runDesign(c.inputs, nullptr, PowerModel::All);
    SCOPED_TRACE(designReport(all));
    EXPECT_EQ(all.verdict, c.dialogue);
    EXPECT_EQ(all.physical.ran, c.ran);
    const DesignResult alone = runDesign(c.inputs, nullptr, PowerModel::Physical);
    EXPECT_FALSE(alone.reach.power);
    if (c.physical) {
      EXPECT_EQ(alone.verdict, *c.physical);
    }
    if (c.ran) {
      EXPECT_EQ(alone.verdict, alone.physical.verdict);
      EXPECT_EQ(alone.physical.verdict, all.physical.verdict);
      EXPECT_NE(alone.verdict, DesignVerdict::NoGeneration);
    }
  }
}

// all writes both's table and then the physical model's columns, every key
// ending in the suffix; physical alone leaves the dialogue's power cells empty.
TEST(PhysicalDesign, WhatEachModelWrites) {
  std::string both, all, physical;
  appendDesignCsvRow(both, runDesign(kJumpExample, nullptr, PowerModel::Both));
  appendDesignCsvRow(all, runDesign(kJumpExample, nullptr, PowerModel::All));
  appendDesignCsvRow(physical, runDesign(kJumpExample, nullptr, PowerModel::Physical));
  both.pop_back();
  // The same cells, the model's name aside.
  both.replace(both.find(",both,"), 6, ",all,");
  EXPECT_TRUE(all.starts_with(both + ",")) << all;
  std::string header = designCsvHeader(PowerModel::All),
              bothHeader = designCsvHeader(PowerModel::Both);
  bothHeader.pop_back();
  ASSERT_TRUE(header.starts_with(bothHeader + ",faulth,verdicth,regimeh,ph,")) << header;
  EXPECT_TRUE(header.ends_with(",Utrh,Pnh,efficiencyh\n")) << header;
  int physicalValues = 0;
  for (const DesignValue& value : designValues()) {
    if (!value.physical) continue;
    ++physicalValues;
    EXPECT_TRUE(value.key.ends_with(kPhysicalSuffix)) << value.key;
    const std::string key = "," + std::string(value.key);
    EXPECT_TRUE(header.find(key + ",") != std::string::npos || header.ends_with(key + "\n"))
        << value.key;
  }
  EXPECT_EQ(physicalValues, 23);
  EXPECT_NE(physical.find(",accepted,0.9076923,"), std::string::npos) << physical;
  EXPECT_NE(physical.find(",,accepted,single-mode,"), std::string::npos) << physical;
}

// A block after each stage: the exact discharge, the eigenmodes' losses with
// the eigenmode's radius against the bore's, the power with its drift band.
TEST(PhysicalDesign, TheTextHasAPhysicalBlockAfterEachStage) {
  const DesignResult result = runDesign(kJumpExample, nullptr, PowerModel::All);
  const std::string text = designReport(result);
  for (const char* heading :
       {"\nDischarge, physical\n  computed  ph ", "\nResonator, physical\n  computed  diffLoss00h ",
        "\nPower, physical\n  computed  Ph ", "\nElectrics, physical\n  computed  Utrh "})
    EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
  EXPECT_NE(text.find("            wOuth "), std::string::npos) << text;
  EXPECT_NE(text.find("  stops     the bore, radius 1000 µm, at each tube end\n"),
            std::string::npos)
      << text;
  EXPECT_LT(text.find("Resonator, physical"), text.find("\nPower: "));
  EXPECT_EQ(designReport(runDesign(kJumpExample)).find("physical"), std::string::npos);
  const std::string longer =
      designReport(runDesign({0.2f, 2, 5, 60, 50, 1}, nullptr, PowerModel::All));
  EXPECT_NE(longer.find("Resonator, physical: no physical resonator\n  why       the tube is "
                        "longer than the resonator (L = 60 cm > Lr = 50 cm): its\n"),
            std::string::npos)
      << longer;
}

// The sheet's beam panel shows the eigenmode's radius at each stop beside the
// Gaussian beam, where the physical model ran.
TEST(PhysicalDesign, TheSheetDrawsTheEigenmodeAtTheStops) {
  DesignTrace trace;
  const DesignResult result = runDesign(kJumpExample, &trace, PowerModel::All);
  const DesignSheet sheet(result, trace);
  const std::string data = sheet.dataText();
  const std::size_t at = data.find("# eigenmode at the stops: z cm, w mm\n");
  ASSERT_NE(at, std::string::npos) << data;
  EXPECT_NE(data.find("\n5 ", at), std::string::npos);
  EXPECT_NE(data.find("\n55 ", at), std::string::npos);
  EXPECT_NE(sheet.scriptText("d", "o.svg", PlotFormat::Svg).find("eigenmode at the stops"),
            std::string::npos);
  DesignTrace dialogueTrace;
  const DesignResult dialogue = runDesign(kJumpExample, &dialogueTrace);
  EXPECT_EQ(DesignSheet(dialogue, dialogueTrace).dataText().find("eigenmode"), std::string::npos);
}

}  // namespace
}  // namespace hene
