// The converged model in a design's run: the jump example's figures, its
// smoothness where the dialogue's power jumps, and what each --model writes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/design_report.h"
#include "design/design_run.h"
#include "design/result_csv.h"

namespace hene {
namespace {

const DesignInputs kJumpExample = {0.2f, 6.5f, 9.7f, 50, 60, 1};

// D 0.2, R1 6.5, R2 9.7, L 50, Lr 60, G 1: the dialogue's 11.54 mW where its
// neighbours give 14.35 and 14.33 mW; the converged model 14.68 mW at 3.37 %,
// the band 14.68 to 14.73 mW as the modes drift, its least with a mode on the
// line centre.
TEST(ConvergedDesign, TheJumpExample) {
  const DesignResult result = runDesign(kJumpExample, nullptr, PowerModel::Both);
  ASSERT_EQ(result.verdict, DesignVerdict::Accepted);
  EXPECT_NEAR(result.state.P, 11.54, 0.005);
  ASSERT_TRUE(result.converged.lases());
  const ConvergedPower& power = result.converged.power;
  EXPECT_FALSE(power.multimode);
  EXPECT_NEAR(power.P, 14.68, 0.005);
  EXPECT_NEAR(power.T2, 0.0337, 0.00005);
  EXPECT_EQ(power.N, 7);
  EXPECT_EQ(power.driftMin, power.P);
  EXPECT_NEAR(power.driftMax, 14.73, 0.005);
  // Pc over the pump power the electrics work out, as the dialogue's efficiency is formed.
  EXPECT_DOUBLE_EQ(result.converged.efficiency, power.P / double(result.state.Pn) / 1000);
  for (const float R1 : {6.49f, 6.51f}) {
    DesignInputs neighbour = kJumpExample;
    neighbour.R1 = R1;
    EXPECT_NEAR(runDesign(neighbour).state.P, R1 < 6.5f ? 14.35 : 14.33, 0.005) << R1;
  }
}

// Along R1 from 6.3 to 6.7 in steps of 0.001 the converged power changes by
// less than 1 % between neighbours; the dialogue's jumps by far more.
TEST(ConvergedDesign, SmoothAlongR1WhereTheDialogueJumps) {
  double previous = 0, previousDialogue = 0, largestJump = 0, largestDialogueJump = 0;
  for (int step = 0; step <= 400; ++step) {
    DesignInputs inputs = kJumpExample;
    inputs.R1 = float(6.3 + 0.001 * step);
    const DesignResult result = runDesign(inputs, nullptr, PowerModel::Both);
    ASSERT_TRUE(result.converged.lases()) << inputs.R1;
    const double P = result.converged.power.P, dialogue = result.state.P;
    if (step > 0) {
      largestJump = std::max(largestJump, std::fabs(P / previous - 1));
      largestDialogueJump =
          std::max(largestDialogueJump, std::fabs(dialogue / previousDialogue - 1));
    }
    previous = P;
    previousDialogue = dialogue;
  }
  EXPECT_LT(largestJump, 0.01);
  EXPECT_GT(largestDialogueJump, 0.15);
}

// The dialogue's table keeps its bytes up to buildable and the rest of the
// record after it; both puts the converged columns between; the converged
// model alone writes the same columns with the dialogue's power cells empty
// and its own outcome as the verdict.
TEST(ConvergedDesign, WhatEachModelWrites) {
  std::string dialogue, both, converged;
  appendDesignCsvRow(dialogue, runDesign(kJumpExample));
  appendDesignCsvRow(both, runDesign(kJumpExample, nullptr, PowerModel::Both));
  appendDesignCsvRow(converged, runDesign(kJumpExample, nullptr, PowerModel::Converged));
  std::string buildable;
  appendBuildableCsvRow(buildable, runDesign(kJumpExample));
  buildable.pop_back();
  ASSERT_TRUE(dialogue.starts_with(buildable + ",0.0029985015,547.58574927")) << dialogue;
  const std::string rest =
      ",w0sq,w0,z1,zR,modeArea,fillRatio,DpRear,wRear,wOut,diffLoss,misLoss,modeFactor,model,"
      "stoppedAt,reason,whyNotBuildable";
  EXPECT_EQ(designCsvHeader(PowerModel::Dialogue), csvHeaderWith(",buildable" + rest));
  EXPECT_EQ(designCsvHeader(PowerModel::Both),
            "D,R1,R2,L,Lr,G,p,delta,Ir,Kmax,verdict,g1,g2,fresnelNumber,Dp,theta,loss00,loss01,"
            "regime,P,T2,N,Utr,Pn,efficiency,Fk,fault,buildable,verdictc,regimec,Pc,T2c,Nc,"
            "PdriftMin,PdriftMean,PdriftMax,efficiencyc" +
                rest + ",faultc\n");
  ASSERT_TRUE(both.starts_with(buildable + ",accepted,single-mode,14.68")) << both;
  EXPECT_TRUE(both.ends_with(",both,,,,\n")) << both;
  EXPECT_NE(converged.find(",accepted,0.9076923,"), std::string::npos) << converged;
  EXPECT_NE(converged.find(",0.104312554,,,,,2064.889,31.799288,,51.33333206176758,,true,"
                           "accepted,single-mode,14.68"),
            std::string::npos)
      << converged;
}

// The text shows the converged figures and the band the power drifts in.
TEST(ConvergedDesign, TheTextShowsTheDriftBand) {
  const std::string text = designReport(runDesign(kJumpExample, nullptr, PowerModel::Both));
  EXPECT_NE(
      text.find("            Pc            14.682        mW     output power, converged model\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("  drift     14.682 to 14.731 mW as the modes drift (mean 14.711 mW)\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(designReport(runDesign(kJumpExample)).find("drift"), std::string::npos);
}

}  // namespace
}  // namespace hene
