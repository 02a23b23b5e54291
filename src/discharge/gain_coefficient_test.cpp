#include "discharge/gain_coefficient.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace hene {
namespace {

TEST(GainCoefficient, StartPointOfATwoMillimetreBore) {
  // A ~ 3.07e-4, B ~ 0.247, C ~ 0.0658, so K = (B / C - 1) A ~ 8.46e-4.
  EXPECT_NEAR(gainCoefficient(0.2f, 1.75f, 0.16f, 2.4f), 8.46e-4, 0.005e-4);
}

TEST(GainCoefficient, IsNegativeWhereDepletionOutweighsPumping) {
  // A tenth of a millimetre bore at its start point.
  EXPECT_LT(gainCoefficient(0.01f, 35.0f, 0.16f, 0.12f), 0.0f);
}

TEST(GainCoefficient, ZeroBoreDividesByZero) {
  EXPECT_EQ(testing::faultOf([] { gainCoefficient(0.0f, 1.0f, 0.16f, 1.0f); }), 11);
}

}  // namespace
}  // namespace hene
