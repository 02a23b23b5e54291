#include "resonator/loss_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

namespace hene {
namespace {

class LossTablesTest : public ::testing::Test {
 protected:
  // The rounded decimal logarithm tableLoss works with.
  static float decimalLog(float fresnelNumber) {
    return static_cast<float>(std::log(double(fresnelNumber)) * 0.434294481);
  }
  // A float Fresnel number, near `start`, whose rounded decimal logarithm is
  // exactly `target` (near the lower limits the floats are dense enough).
  static float fresnelWithLog(float target, float start) {
    float f = start;
    for (int step = 0; step < 100000 && decimalLog(f) != target; ++step) {
      f = std::nextafter(f, decimalLog(f) < target ? 1e9f : 0.0f);
    }
    EXPECT_EQ(decimalLog(f), target);
    return f;
  }
};

TEST_F(LossTablesTest, ReferenceListFillsGridThenModeBranchLevelColumn) {
  const std::array<float, 8> grid = {0.0f, 0.5f, 0.8f, 0.9f, 0.95f, 0.98f, 0.99f, 1.0f};
  EXPECT_EQ(referenceLossTables().gGrid, grid);
  const auto& t = referenceLossTables().lossThresholds;
  EXPECT_EQ(t[0][0][0][0], -0.3f);  // first threshold of the list
  EXPECT_EQ(t[0][0][2][6], 1.1f);
  EXPECT_EQ(t[0][1][0][5], 0.157f);
  EXPECT_EQ(t[0][1][2][0], 1.63f);  // branch 1 repeats the g = 1 column at g = 0
  EXPECT_EQ(t[1][0][1][0], 0.0f);
  EXPECT_EQ(t[1][0][2][7], 1.9f);
  EXPECT_EQ(t[1][1][0][1], 0.12f);
  EXPECT_EQ(t[1][1][2][7], 1.92f);  // last value of the list
  for (const auto& mode : t)
    for (const auto& branch : mode)
      for (int i = 0; i < 8; ++i) {
        EXPECT_LT(branch[0][i], branch[1][i]);
        EXPECT_LT(branch[1][i], branch[2][i]);
      }
}

struct LossCase {
  const char* what;
  int mode, branch;
  float gArg, fresnelNumber;
  double loss, relativeTolerance;
};

TEST_F(LossTablesTest, LossesOfTheWorkedExamples) {
  const LossCase cases[] = {
      {"grid column, parabola", 0, 0, 0.9f, 2.0f, 0.00988, 2e-3},
      {"grid column, power law", 0, 0, 0.9f, 0.1f, 0.9188, 1e-4},
      {"grid column, beyond the 0.1 % point", 0, 0, 0.9f, 10.0f, 4.22e-7, 2e-3},
      {"halfway between columns 3 and 4", 0, 0, 0.85f, 2.0f, 0.003688, 2e-4},
      {"TEM01 curve", 1, 0, 0.9f, 2.0f, 0.06904, 2e-4},
      {"last column, X = 0 in the power law", 0, 1, 1.0f, 1.0f, 0.1811, 2e-4},
  };
  for (const LossCase& c : cases) {
    EXPECT_NEAR(tableLoss(c.mode, c.branch, c.gArg, c.fresnelNumber), c.loss,
                c.loss * c.relativeTolerance)
        << c.what;
  }
}

TEST_F(LossTablesTest, CurveMeetsTheThreeLevelsAtTheThresholds) {
  // Mode 0, branch 0, g = 0.9: thresholds -0.02, 0.3, 0.46 exactly from column 4.
  // On both sides of each threshold the loss is within rounding of its level.
  const struct {
    float gArg, threshold;
    double level;
  } points[] = {{0.9f, -0.02f, 0.1},  {0.9f, 0.3f, 0.01},   {0.9f, 0.46f, 0.001},
                {0.85f, -0.05f, 0.1}, {0.85f, 0.23f, 0.01}, {0.85f, 0.38f, 0.001}};
  for (const auto& p : points) {
    const float f = static_cast<float>(std::pow(10.0, double(p.threshold)));
    for (float near : {std::nextafter(f, 0.0f), f, std::nextafter(f, 10.0f)}) {
      EXPECT_NEAR(tableLoss(0, 0, p.gArg, near), p.level, p.level * 1e-5)
          << p.gArg << " " << p.threshold;
    }
  }
}

TEST_F(LossTablesTest, AtAndBelowTheLowerLimitEverythingIsLost) {
  const float tem00Limit = fresnelWithLog(-1.5f, 0.0316f);
  EXPECT_EQ(tableLoss(0, 0, 0.9f, tem00Limit), 1.0f);
  EXPECT_EQ(tableLoss(0, 0, 0.9f, 0.02f), 1.0f);
  EXPECT_LT(tableLoss(0, 0, 0.9f, 0.05f), 1.0f);
  EXPECT_GT(tableLoss(0, 0, 0.9f, 0.05f), 0.99f);  // rises steeply to the limit
  const float tem01Limit = fresnelWithLog(-1.0f, 0.1f);
  EXPECT_EQ(tableLoss(1, 0, 0.9f, tem01Limit), 1.0f);
  EXPECT_EQ(tableLoss(1, 1, 0.5f, 0.05f), 1.0f);
}

TEST_F(LossTablesTest, LossFallsTenfoldPerThresholdSpacingBeyondTheLastPoint) {
  // Spacing x3 - x2 = 0.16 for mode 0, branch 0, g = 0.9.
  const float a = tableLoss(0, 0, 0.9f, 10.0f);
  const float b = tableLoss(0, 0, 0.9f, static_cast<float>(10.0 * std::pow(10.0, 0.16)));
  EXPECT_NEAR(b / a, 0.1, 1e-4);
}

TEST_F(LossTablesTest, ArgumentsOutsideTheTablesAreRejected) {
  for (const auto& call :
       {+[] { tableLoss(0, 0, 1.0000001f, 2); }, +[] { tableLoss(0, 0, -1e-7f, 2); },
        +[] { tableLoss(2, 0, 0.5f, 2); }, +[] { tableLoss(0, -1, 0.5f, 2); }}) {
    EXPECT_NE(testing::faultOf(call), 0);
  }
  // A non-positive Fresnel number is a faulting logarithm.
  EXPECT_EQ(testing::faultOf([&] { tableLoss(0, 0, 0.5f, 0); }), 11);
}

}  // namespace
}  // namespace hene
