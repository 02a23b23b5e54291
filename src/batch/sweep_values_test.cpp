#include "batch/sweep_values.h"

#include <gtest/gtest.h>

#include "base/input_error.h"
#include "base/parse_number.h"

namespace hene {
namespace {

// What a test asks of the program raises its faults at no place of the program.
constexpr hene::Place testPlace{0};

std::vector<float> all(const SweepValues& values) {
  std::vector<float> result;
  for (std::uint64_t i = 0; i < values.size(); ++i) result.push_back(values.at(i));
  return result;
}

struct ValuesCase {
  const char* text;
  std::vector<const char*> typed;  // what a user would type for each value
};

TEST(SweepValues, ValuesListsAndRangesGiveTheTypedFloats) {
  const std::vector<ValuesCase> cases = {
      {"0.2", {"0.2"}},
      {"0.5,1,2", {"0.5", "1", "2"}},
      {"-1,1e-3,+2.50", {"-1", "0.001", "2.5"}},
      {"20:40:5", {"20", "25", "30", "35", "40"}},
      // Decimal steps land exactly: no 0.30000000000000004 on the way.
      {"0:1:0.1", {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {"0.1:0.35:0.1", {"0.1", "0.2", "0.3"}},  // the end is not on a step
      {"5:1:-2", {"5", "3", "1"}},
      {"131.8:131.8:1", {"131.8"}},
      {"1e-5:3e-5:1e-5", {"0.00001", "0.00002", "0.00003"}},
      {"0.9:1.1:0.05", {"0.9", "0.95", "1", "1.05", "1.1"}},
      {"0,0.1:0.3:0.1,-1,2:1:-1", {"0", "0.1", "0.2", "0.3", "-1", "2", "1"}},
      {"1.02:1.2:0.02",
       {"1.02", "1.04", "1.06", "1.08", "1.1", "1.12", "1.14", "1.16", "1.18", "1.2"}},
  };
  for (const ValuesCase& c : cases) {
    SCOPED_TRACE(c.text);
    const SweepValues values = SweepValues::parse(c.text, "--D");
    std::vector<float> expected;
    for (const char* typed : c.typed) expected.push_back(parseNumber(typed, testPlace));
    EXPECT_EQ(all(values), expected);
    for (std::uint64_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(parseNumber(values.textAt(i), testPlace), values.at(i)) << values.textAt(i);
    }
  }
}

TEST(SweepValues, HugeRangesAreCountedWithoutBeingMade) {
  const SweepValues values = SweepValues::parse("0:1e15:1", "--Lr");
  EXPECT_EQ(values.size(), 1000000000000001u);
  EXPECT_EQ(values.at(999999999999999u), parseNumber("999999999999999", testPlace));
}

TEST(SweepValues, MistakesAreToldWithTheOption) {
  const char* bad[] = {
      "",                       // nothing
      "1,,2",                   // empty item
      "1,",                     // empty last item
      "1,2:3",                  // a bad range in a list
      "abc",                    // no number
      "1 ",                     // trailing blank
      "0x10",                   // not decimal
      "1e",                     // exponent without digits
      "1:2",                    // two parts
      "1:2:3:4",                // four parts
      "1::1",                   // empty end
      "1:2:0",                  // step 0
      "1:0:1",                  // away from the end
      "0:1:-0.5",               // away from the end
      "1e39",                   // beyond single precision
      "1:1e39:1e38",            // its end beyond single precision
      "0.1234567890123456789",  // more digits than an answer line reads
      "1:1e30:1e-30",           // too many decimal places
      "0:1:1e-300",             // a zero bound scaled by 10^300 must not overflow
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    try {
      SweepValues::parse(text, "--R2");
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      EXPECT_NE(std::string(error.what()).find("--R2"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace hene
