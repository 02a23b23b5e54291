/*
 * Pins the limits of the diameter check from both sides: 1e-4 and 1e4 still pass, 9e-5 and
 * 1.0001e4 do not, and either zero passes.
 */
#include "discharge/diameter_check.h"

#include <gtest/gtest.h>

namespace hene {
namespace {

TEST(DiameterCheck, LetsThroughZeroAndEverythingNearARealTube) {
  for (float D : {0.0f, -0.0f, 1e-4f, 0.009f, 0.2f, 26.0f, 100.0f, 1e4f}) {
    EXPECT_TRUE(isSearchableDiameter(D)) << D;
  }
}

TEST(DiameterCheck, StopsNegativeAndAbsurdDiameters) {
  for (float D : {-1.0f, -0.2f, -1e-30f, 9e-5f, 1e-30f, 1.0001e4f, 1e30f}) {
    EXPECT_FALSE(isSearchableDiameter(D)) << D;
  }
}

}  // namespace
}  // namespace hene
