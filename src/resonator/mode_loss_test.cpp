#include "resonator/mode_loss.h"

#include <gtest/gtest.h>

#include <cmath>

#include "resonator/loss_tables.h"
#include "resonator/resonator_geometry.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

// Within half a unit of the third significant figure, as the values are quoted.
::testing::AssertionResult about(double actual, double expected, double relative = 5e-3) {
  if (std::abs(actual - expected) <= std::abs(expected) * relative)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not about " << expected;
}

class ModeLossTest : public ::testing::Test {
 protected:
  DesignState accepted(float D, float R1, float R2, float L, float Lr) {
    DesignState s;
    s.D = D;
    s.R1 = R1;
    s.R2 = R2;
    s.L = L;
    s.Lr = Lr;
    EXPECT_EQ(resonatorGeometry(s), ResonatorVerdict::Accepted);
    return s;
  }
};

TEST_F(ModeLossTest, NearlyFlatOutputMirrorLeansOnTheFlatMirrorTable) {
  DesignState s = accepted(0.15f, 1, 1000, 30, 35);
  s.Kmax = 0.001f;
  s.loss00 = modeLoss(s, 0);
  EXPECT_TRUE(about(s.diffLoss, 2.15e-4));
  EXPECT_TRUE(about(s.misLoss, 1.65e-4));
  EXPECT_TRUE(about(s.loss00, 5.95e-4));
  s.loss01 = modeLoss(s, 1);
  EXPECT_TRUE(about(s.diffLoss, 1.81e-3));
  EXPECT_TRUE(about(s.misLoss, 1.39e-3));
  EXPECT_TRUE(about(s.loss01, 5.01e-3));
}

TEST_F(ModeLossTest, EqualMirrorsUseTheSymmetricTableAlone) {
  DesignState s = accepted(0.2f, 2, 2, 40, 45);
  const float loss00 = modeLoss(s, 0);
  EXPECT_EQ(s.diffLoss, tableLoss(0, 0, 0.775f, s.fresnelNumber));  // w = 0
  EXPECT_TRUE(about(s.diffLoss, 1.23e-5));
  EXPECT_TRUE(about(s.misLoss, 1.74e-5));
  EXPECT_TRUE(about(loss00, 4.20e-5));
}

TEST_F(ModeLossTest, FlatMirrorArgumentIsFoldedIntoTheUpperHalf) {
  // g1 = 1 (a flat mirror) makes w = 1: the flat-mirror table alone.
  DesignState s;
  s.fresnelNumber = 2;
  s.g1 = 1;
  s.g2 = 0.3f;
  EXPECT_EQ(blendedDiffractionLoss(s, 0), tableLoss(0, 1, static_cast<float>(1 - double(0.3f)), 2));
  s.g2 = 0;
  EXPECT_EQ(blendedDiffractionLoss(s, 1), tableLoss(1, 1, 1.0f, 2));
  s.g2 = 0.6f;  // not folded
  EXPECT_EQ(blendedDiffractionLoss(s, 0), tableLoss(0, 1, 0.6f, 2));
}

TEST_F(ModeLossTest, BlendFarBeyondTheTablesLeavesTheRangeOfALoss) {
  const DesignState wild = accepted(0.3f, 0.5f, 1, 130, 140);  // g1 = -1.8, g2 = -0.4
  EXPECT_LT(blendedDiffractionLoss(wild, 0), 0.0f);
  EXPECT_LT(blendedDiffractionLoss(wild, 1), 0.0f);
  EXPECT_FALSE(diffractionLossesInRange(wild));
  EXPECT_TRUE(diffractionLossesInRange(accepted(0.15f, 1, 1000, 30, 35)));
  EXPECT_TRUE(diffractionLossesInRange(accepted(0.3f, 0.3f, 0.35f, 40, 50)));
}

TEST_F(ModeLossTest, WithoutAConfocalParameterTheMisalignmentLossIsTheDiffractionLoss) {
  DesignState s;  // R1 equal to the resonator length in metres: confocalSq = 0
  s.R1 = 0.5f;
  s.R2 = 1;
  s.Lr = 50;
  s.L = 40;
  s.z1 = 10;
  s.D = 0.2f;
  s.diffLoss = 0.25f;
  EXPECT_EQ(misalignmentLoss(s), 0.25f);
}

TEST_F(ModeLossTest, MisalignmentLossOfOneOrMoreIsAnArithmeticFault) {
  // A large diffraction loss with a wide bore.
  DesignState s;
  s.D = 1;
  s.R1 = s.R2 = 2;
  s.L = 40;
  s.Lr = 45;
  s.z1 = 22.5f;
  s.g1 = s.g2 = 0.775f;
  s.fresnelNumber = 0.35f;
  // Here misLoss is far above 1: 1 / (1 - misLoss) is negative and its
  // logarithm an invalid operation (at exactly 1 it would be the division).
  EXPECT_EQ(testing::faultOf([&] { modeLoss(s, 0); }), 5);
  EXPECT_GT(s.misLoss, 1.5f) << s.diffLoss;
}

}  // namespace
}  // namespace hene
