/*
 * Feeds the same random arrays to the portable build and to the one for this processor, and
 * compares the results bit by bit. Two results are also held against a second path: the
 * logarithm's sum against a plain log1p loop, and each of the batched dots against a single dot.
 */
#include "converged/node_sums.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace hene {
namespace {

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits match.
bool sameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Both builds give the same bits, sums included (the lanes add in one order),
// and the logarithm's series agrees with log1p where it stands in for it.
TEST(NodeSums, EveryBuildGivesTheSameBits) {
  const NodeSums& portable = portableNodeSums();
  // Where the processor has no AVX2, the build it runs against the portable one.
  const NodeSums* avx2 = avx2NodeSums() ? avx2NodeSums() : &nodeSums();
  std::mt19937 random(21);
  // H is never negative, so 1 + dH/(1 + H) stays at or above about 0.5 even for the large changes,
  // and the logarithm is defined. Small changes keep the ratio within 0.09 of 0.
  std::uniform_real_distribution<double> value(0.0, 3.0), small(-0.09, 0.09), large(-0.5, 4.0);
  // Whole numbers of four, as the loops require; 4 is a single pass over the four lanes.
  for (const std::size_t length : {4u, 36u, 128u}) {
    std::vector<double> a(length), b(length), rows(3 * length), H(length), dH(length);
    for (double& x : a) x = value(random);
    for (double& x : b) x = value(random);
    for (double& x : rows) x = value(random);
    for (double& x : H) x = value(random);
    for (const bool steps : {false, true}) {
      for (std::size_t k = 0; k < length; ++k) dH[k] = (steps ? large(random) : small(random));
      const LogChange one = portable.logChange(a.data(), dH.data(), H.data(), length);
      const LogChange other = avx2->logChange(a.data(), dH.data(), H.data(), length);
      EXPECT_TRUE(sameBits(one.sum, other.sum));
      EXPECT_TRUE(sameBits(one.magnitude, other.magnitude));
      double plain = 0;
      for (std::size_t k = 0; k < length; ++k) plain += a[k] * std::log1p(dH[k] / (1 + H[k]));
      // The plain loop adds in index order, not in four lanes, so only closeness can be asked; the
      // allowance grows with the terms, 1.28e-12 at 128.
      EXPECT_NEAR(one.sum, plain, 1e-14 * length);
    }
    EXPECT_TRUE(
        sameBits(portable.dot(a.data(), b.data(), length), avx2->dot(a.data(), b.data(), length)));
    double oneDots[3], otherDots[3];
    portable.dots(a.data(), rows.data(), length, 3, oneDots, length);
    avx2->dots(a.data(), rows.data(), length, 3, otherDots, length);
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(sameBits(oneDots[j], otherDots[j]));
      // The stride equals the length here, so row j starts at j * length.
      EXPECT_TRUE(sameBits(oneDots[j], portable.dot(a.data(), rows.data() + j * length, length)));
    }
    std::vector<double> one(length), other(length), oneV(length), otherV(length);
    portable.saturation(a.data(), H.data(), one.data(), oneV.data(), length);
    avx2->saturation(a.data(), H.data(), other.data(), otherV.data(), length);
    EXPECT_EQ(std::memcmp(one.data(), other.data(), length * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(oneV.data(), otherV.data(), length * sizeof(double)), 0);
    portable.holePair(a.data(), 0.02, 0.7, one.data(), length);
    avx2->holePair(a.data(), 0.02, 0.7, other.data(), length);
    EXPECT_EQ(std::memcmp(one.data(), other.data(), length * sizeof(double)), 0);
    // addScaled updates y in place, so both builds must start from the same copy of b.
    one = b, other = b;
    portable.addScaled(one.data(), 1.7, a.data(), length);
    avx2->addScaled(other.data(), 1.7, a.data(), length);
    EXPECT_EQ(std::memcmp(one.data(), other.data(), length * sizeof(double)), 0);
  }
}

}  // namespace
}  // namespace hene
