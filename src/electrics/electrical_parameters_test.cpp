#include "electrics/electrical_parameters.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace hene {
namespace {

// The optimum the discharge search leaves for a bore of 0.2 cm.
constexpr float searchP = 0x1.800004p+0f;      // just above 1.5
constexpr float searchDelta = 0x1.47ae14p-3f;  // just below 0.16
constexpr float searchIr = 0x1.eccccp+3f;      // just below 15.4

TEST(ElectricalParameters, WorkedExampleOfABoreOfTwoMillimetres) {
  const ElectricalParameters e =
      computeElectricalParameters(0.2f, searchP, searchDelta, searchIr, 30.0f, 1.0f);
  EXPECT_NEAR(e.fieldStrength, 37.3, 0.05);
  EXPECT_NEAR(e.Utr, 1319.0, 0.5);
  EXPECT_NEAR(e.Pn, 20.3, 0.05);
  EXPECT_NEAR(e.efficiency, 4.92e-5, 0.005e-5);
  EXPECT_NEAR(cathodeArea(searchIr), 51.3, 0.05);
}

TEST(ElectricalParameters, EachResultIsStoredBeforeTheNextUsesIt) {
  const ElectricalParameters e =
      computeElectricalParameters(0.2f, searchP, searchDelta, searchIr, 30.0f, 1.0f);
  // Recomputed from the stored predecessors, each rounded to float: identical.
  EXPECT_EQ(e.Utr, static_cast<float>(30.0 * e.fieldStrength + 200.0));
  EXPECT_EQ(e.Pn, static_cast<float>(double(e.Utr) * searchIr / 1000.0));
  EXPECT_EQ(e.efficiency, static_cast<float>(1.0 / e.Pn / 1000.0));
}

TEST(ElectricalParameters, NeonShareWeightsOnlyTheSecondTerm) {
  // With no neon only the helium term is left: p*33.35 / X^0.3.
  const ElectricalParameters e = computeElectricalParameters(1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(e.fieldStrength, 33.35f);
  EXPECT_EQ(e.Utr, 200.0f);
  // All neon: only 19.35 * p / X^0.363 is left.
  EXPECT_EQ(computeElectricalParameters(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f).fieldStrength, 19.35f);
}

int faultOf(float D, float p, float Ir, float L) {
  return testing::faultOf([&] { computeElectricalParameters(D, p, 0.16f, Ir, L, 1.0f); });
}

TEST(ElectricalParameters, ArithmeticFaults) {
  EXPECT_EQ(faultOf(0.2f, -1.5f, 15.4f, 30.0f), fault::invalidOperation);  // negative X
  EXPECT_EQ(faultOf(0.0f, 1.5f, 15.4f, 30.0f), fault::divisionByZero);     // X of 0
  EXPECT_EQ(faultOf(0.2f, 1.5f, 0.0f, 30.0f), fault::divisionByZero);
  EXPECT_EQ(faultOf(0.2f, 1.5f, 15.4f, 30.0f), 0);
}

TEST(ElectricalParameters, CathodeAreaIsNotRoundedToFloat) {
  // 7.2 mA is stored just below 7.2: the area lies just below 24.
  EXPECT_LT(cathodeArea(7.2f), 24.0);
  EXPECT_GT(cathodeArea(7.2f), 23.9999);
}

}  // namespace
}  // namespace hene
