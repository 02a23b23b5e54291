/*
 * Checks the hole-sum builds bit for bit against a plain scalar loop, over random tables of
 * several sizes. The expected sums are computed once per table, and each available build then runs
 * on the same input.
 */
#include "power/hole_sums.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace hene {
namespace {

// Comparing bits tells +0 from -0 and lets identical NaNs match, which == on floats would not.
std::uint32_t bits(float value) {
  std::uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

// The sums one by one, as the definition reads.
std::vector<float> plainSums(const std::vector<double>& shape, std::size_t stride,
                             const std::vector<float>& intensity) {
  std::vector<float> H(stride, 0.0f);
  for (std::size_t j = 0; j < stride; ++j) {
    // The modes are added in table order with a rounding to float after each; adding up in double
    // or in another order could change the last bits.
    for (std::size_t m = 0; m < intensity.size(); ++m)
      H[j] = static_cast<float>(H[j] + double(intensity[m]) * shape[m * stride + j]);
  }
  return H;
}

// Every build gives the bits of the plain sum, also where the sums leave the
// float range (huge intensities of both signs) and where they cancel.
TEST(HoleSums, EveryBuildGivesTheBitsOfThePlainSum) {
  std::mt19937 random(14);
  std::uniform_real_distribution<double> shapeValue(0.0, 60.0);
  std::uniform_real_distribution<float> ordinary(-3.0f, 40.0f);
  const float huge[] = {3e37f, -3e37f, 1e38f};
  std::vector<HoleSums> builds = {portableHoleSums(), holeSums()};
  // Null means this build cannot run here, and calling it would crash.
  if (HoleSums avx2 = avx2HoleSums()) builds.push_back(avx2);
  // Strides are multiples of 4, as the loop over four lanes requires.
  for (const std::size_t stride : {4u, 36u, 72u}) {
    for (const int modes : {1, 7, 52}) {
      for (const bool withHuge : {false, true}) {
        std::vector<double> shape(stride * std::size_t(modes));
        for (double& value : shape) value = shapeValue(random);
        std::vector<float> intensity(static_cast<std::size_t>(modes));
        for (float& value : intensity) value = ordinary(random);
        // One huge entry is enough to overflow: 3e37 times a shape of 60 is 1.8e39, beyond the
        // float limit of about 3.4e38.
        if (withHuge) intensity[random() % modes] = huge[random() % 3];
        const std::vector<float> expected = plainSums(shape, stride, intensity);
        for (const HoleSums build : builds) {
          // Filled with -1 so that a build that adds to H without clearing it first is caught.
          std::vector<float> H(stride, -1.0f);
          build(shape.data(), stride, intensity.data(), modes, H.data());
          for (std::size_t j = 0; j < stride; ++j)
            ASSERT_EQ(bits(H[j]), bits(expected[j])) << stride << " x " << modes << " at " << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace hene
