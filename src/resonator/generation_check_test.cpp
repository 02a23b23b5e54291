#include "resonator/generation_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stage/design_state.h"

namespace hene {
namespace {

TEST(GenerationCheckTest, GainMustExceedTheLossStrictly) {
  DesignState s;
  s.Kmax = 0.0625f;
  s.L = 8;  // round-trip gain exactly 1
  s.loss00 = 1;
  EXPECT_FALSE(generationHolds(s));
  s.loss00 = std::nextafter(1.0f, 0.0f);
  EXPECT_TRUE(generationHolds(s));
  // The gain product is formed in double: 0.0600000028 for 0.001f * 2 * 30,
  // above the loss 0.0600000024 it rounds to in single precision.
  s.Kmax = 0.001f;
  s.L = 30;
  s.loss00 = static_cast<float>(double(0.001f) * 2 * 30);
  EXPECT_TRUE(generationHolds(s));
}

}  // namespace
}  // namespace hene
