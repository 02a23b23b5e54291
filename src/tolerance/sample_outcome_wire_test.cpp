/*
 * Tests that outcomes survive encoding and decoding bit for bit, and that malformed input throws
 * std::invalid_argument. Both tests append the same sample outcomes to one string, so decoding is
 * tried on several records in a row.
 */
#include "tolerance/sample_outcome_wire.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace hene {
namespace {

// Bit for bit: a sign of zero or a denormal lost on the way would count.
bool same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same(const SampleOutcome& a, const SampleOutcome& b) {
  // Whether a margin is present is compared on its own, because value_or(0) makes a missing margin
  // look like one of 0.
  return a.lases == b.lases && a.single == b.single && bool(a.margin) == bool(b.margin) &&
         same(a.margin.value_or(0), b.margin.value_or(0)) && same(a.clearance, b.clearance) &&
         same(a.P, b.P);
}

std::vector<SampleOutcome> outcomes() {
  // The initializers go by position: clearance, margin, lases, single, P.
  SampleOutcome multimode{9.9, 0.25, true, false, 12.5};
  SampleOutcome single{0.1, -0.0, true, true, 3.0e-7};
  SampleOutcome dark{-2.5, std::nullopt, false, false, 0};
  SampleOutcome extreme{std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::denorm_min(), false, true,
                        -std::numeric_limits<double>::infinity()};
  return {multimode, single, dark, extreme};
}

TEST(SampleOutcomeWire, EachOutcomeComesBackTheSameIn25Bytes) {
  std::string bytes;
  for (const SampleOutcome& outcome : outcomes()) encodeSampleOutcome(bytes, outcome);
  EXPECT_EQ(kSampleOutcomeBytes, 25u);
  ASSERT_EQ(bytes.size(), outcomes().size() * 25);
  const std::vector<SampleOutcome> received = decodeSampleOutcomes(bytes);
  ASSERT_EQ(received.size(), outcomes().size());
  for (std::size_t k = 0; k < received.size(); ++k) {
    EXPECT_TRUE(same(received[k], outcomes()[k])) << "outcome " << k;
  }
  EXPECT_TRUE(decodeSampleOutcomes("").empty());
}

TEST(SampleOutcomeWire, APartialRecordOrUnknownFlagsAreRefused) {
  std::string bytes;
  for (const SampleOutcome& outcome : outcomes()) encodeSampleOutcome(bytes, outcome);
  // The cuts lie around the record's 25 bytes: 1 and 24 fall short of one, 26 runs into a second,
  // and the last leaves 99 of 100.
  for (const std::size_t size :
       {std::size_t(1), std::size_t(24), std::size_t(26), bytes.size() - 1}) {
    EXPECT_THROW(decodeSampleOutcomes(bytes.substr(0, size)), std::invalid_argument)
        << size << " bytes";
  }
  std::string flagged = bytes;
  // Offset 25 is the flags byte of the second record, and 8 is the lowest bit outside 1, 2 and 4.
  flagged[25] = char(8);
  EXPECT_THROW(decodeSampleOutcomes(flagged), std::invalid_argument);
}

}  // namespace
}  // namespace hene
