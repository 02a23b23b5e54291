// The plain format, the mask format and the typed-number reading checked
// against the exact references of tests/reference over a large sample of the
// float range: every binade at its edges and at random, exhaustively near the
// limits of the fixed notation and through the subnormals, and typed numbers
// placed just below, on and just above the halfway points between floats,
// where a reading through double would round twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/fault.h"
#include "base/number_format.h"
#include "base/parse_number.h"
#include "reference/number_reference.h"

namespace {

namespace ref = hene::reference;

// One cached sample of positive floats, built from bit patterns, is fed to the program's
// formatters and number reader and to exact reference versions, and the two answers must match.
// The reference is itself pinned to written-out examples first, since the later tests trust it as
// the measure. An overflow fault is carried as an empty optional, so it can be compared like any
// other answer. The sweeps count every mismatch but print only the first 20, and the final check
// on the count decides the test.
float floatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// Positive finite floats: for every binade (the subnormals as one), its first
// and last mantissas and a random sample between; then every float within a
// window around 0.1, 10^16 and the smallest subnormals.
std::vector<float> sampledFloats() {
  // The seed is fixed so that a failing value turns up again on the next run.
  std::mt19937 random(20240611);
  std::vector<float> values;
  constexpr std::uint32_t perBinade = 1u << 23;
  // The loop variable is the exponent field; 255 is left out because it holds infinity and NaN.
  // Field 127, for example, starts at 1.0f and ends just below 2.
  for (std::uint32_t field = 0; field < 255; ++field) {
    const std::uint32_t base = field << 23;
    for (std::uint32_t m = 0; m < 48; ++m) {
      values.push_back(floatFromBits(base + m));
      values.push_back(floatFromBits(base + perBinade - 1 - m));
    }
    std::uniform_int_distribution<std::uint32_t> mantissa(0, perBinade - 1);
    for (int k = 0; k < 400; ++k) values.push_back(floatFromBits(base + mantissa(random)));
  }
  // For positive floats, adding or subtracting 1 from the bits gives the neighbouring float, even
  // across a binade edge, so each window is 2999 neighbours on either side without a gap.
  for (float centre : {0.1f, 1e16f, 1.0f, 1e-36f}) {
    const std::uint32_t bits = bitsOf(centre);
    for (std::uint32_t d = 0; d < 3000; ++d) {
      values.push_back(floatFromBits(bits - d));
      values.push_back(floatFromBits(bits + d));
    }
  }
  for (std::uint32_t bits = 1; bits < 4000; ++bits) values.push_back(floatFromBits(bits));
  // The bit pattern 0 gets in through exponent field 0 with m = 0, and it is not a positive float.
  values.erase(std::remove(values.begin(), values.end(), 0.0f), values.end());
  return values;
}

const std::vector<float>& floats() {
  static const std::vector<float> values = sampledFloats();
  return values;
}

std::optional<float> programReading(const std::string& line) {
  try {
    return hene::parseNumber(line, hene::Place{0});  // a test: no place of the program
  } catch (const hene::Fault& fault) {
    // Only overflow is a legitimate answer. Another fault is recorded as a failure at once, and
    // the 0 returned merely lets the sweep go on.
    if (fault.number == hene::fault::overflow) return std::nullopt;
    ADD_FAILURE() << '"' << line << "\" gave fault " << fault.number;
    return 0.0f;
  }
}

std::string show(const std::optional<float>& value) {
  if (!value) return "fault 6";
  char text[64];
  // Nine significant digits tell any two floats apart, and %a adds the exact bits.
  std::snprintf(text, sizeof text, "%.9g (%a)", *value, *value);
  return text;
}

// The sign of a zero answer shows nowhere, so == is the right comparison.
bool sameAnswer(const std::optional<float>& a, const std::optional<float>& b) {
  // The emptiness test comes before the dereference: two overflows agree, while an overflow and a
  // number do not.
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

// 18 significant digits and the power of ten of the last one, as typed.
std::string typed(const std::string& digits, long lastDigitPower) {
  return digits + "E" + std::to_string(lastDigitPower);
}

TEST(NumberReference, AgreesWithTheDocumentedExamples) {
  EXPECT_EQ(ref::plainFormat(3), " 3 ");
  EXPECT_EQ(ref::plainFormat(-2), "-2 ");
  EXPECT_EQ(ref::plainFormat(12.5), " 12.5 ");
  EXPECT_EQ(ref::plainFormat(45.0 / 100), " .45 ");
  EXPECT_EQ(ref::plainFormat(0.05), " 5E-002 ");
  EXPECT_EQ(ref::plainFormat(0.0012), " 1.2E-003 ");
  EXPECT_EQ(ref::plainFormat(1e16), " 1E+016 ");
  // 0.3f is 0.30000001192092895... as a double; rounded to 16 digits it ends in 90, and the final
  // zero is dropped.
  EXPECT_EQ(ref::plainFormat(0.3f), " .300000011920929 ");
  EXPECT_EQ(ref::plainFormat(-0.0), " 0 ");

  struct MaskCase {
    int whole, decimals;
    double value;
    const char* text;
  };
  // Ties go away from zero: 0.125 gives 0.13 and 12.5 gives 13. A number that does not fit is
  // written in plain form after a percent sign. The fit is judged after rounding, so 99.999 fails
  // two whole places because it becomes 100.00, and a minus sign takes a place of its own, so -0.5
  // fails where 0.5 fits.
  const MaskCase masks[] = {
      {2, 2, 0.125, " 0.13"}, {2, 2, 0.16f, " 0.16"},     {2, 2, -1.5, "-1.50"},
      {2, 2, 0.001, " 0.00"}, {2, 2, -0.001, "-0.00"},    {2, 2, -12.5, "%-12.5 "},
      {2, 2, 123, "%123 "},   {2, 2, 99.999, "%99.999 "}, {4, 0, 12.5, "  13"},
      {4, 0, 0.4, "   0"},    {4, 0, 0.6, "   1"},        {3, 1, 4.25, "  4.3"},
      {2, 1, 7.25, " 7.3"},   {1, 4, 1.5, "1.5000"},      {2, 3, 2.5, " 2.500"},
      {3, 2, 15.5, " 15.50"}, {1, 3, 0.0123, "0.012"},    {1, 5, 0.00123, "0.00123"},
      {1, 2, 0.5, "0.50"},    {1, 2, -0.5, "%-.5 "},      {2, 2, -1e-37, " 0.00"},
      {2, 2, -0.0, " 0.00"},
  };
  for (const MaskCase& c : masks) {
    EXPECT_EQ(ref::maskFormat(c.whole, c.decimals, c.value), c.text) << c.value;
  }

  struct TypedCase {
    const char* line;
    std::optional<float> value;
  };
  // The rows pin the edges of the reading: &HFFFF wraps to -1 as a signed 16-bit number while
  // &H10000 gives 0; 18 digits are read but 19 give 0; 1E306 overflows but 1E307 gives 0.
  const TypedCase lines[] = {
      {"", 0.0f},
      {" -2.5e1", -25.0f},
      {"1,5", 1.0f},
      {"1.5.3", 1.5f},
      {"1E", 0.0f},
      {"1E+", 0.0f},
      {"1Dog", 0.0f},
      {"abc", 0.0f},
      {".5", 0.5f},
      {"&H1F", 31.0f},
      {"&h1f", 31.0f},
      {"&HFFFF", -1.0f},
      {"&H10000", 0.0f},
      {"&17", 15.0f},
      {"&8", 0.0f},
      {"-&H1", 0.0f},
      {"&B101", 5.0f},
      {"&Q17", 15.0f},
      {"12abc", 12.0f},
      {"1E39", std::nullopt},
      {"1E306", std::nullopt},
      {"1E307", 0.0f},
      {"1E-400", 0.0f},
      {"1234567890123456789", 0.0f},
      {"123456789012345678", 123456789012345678.0f},
  };
  for (const TypedCase& c : lines) {
    // Comparing the shown texts is stricter than sameAnswer, since a negative zero prints as "-0"
    // and would not match "0".
    EXPECT_EQ(show(ref::typedNumber(c.line)), show(c.value)) << '"' << c.line << '"';
  }
}

TEST(NumberReference, FormatPlainAgreesOverTheFloatRange) {
  int failures = 0;
  for (float magnitude : floats()) {
    for (float value : {magnitude, -magnitude}) {
      const std::string expected = ref::plainFormat(value);
      const std::string actual = hene::formatPlain(value);
      if (actual != expected && ++failures <= 20) {
        ADD_FAILURE() << std::hexfloat << value << ": expected \"" << expected << "\", got \""
                      << actual << '"';
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(NumberReference, FormatPlainAgreesOnRandomDoubles) {
  std::mt19937_64 random(7);
  int failures = 0;
  for (int k = 0; k < 20000; ++k) {
    // Random bits spread the exponents evenly over the whole double range, far beyond the floats;
    // about one pattern in 2048 is infinite or NaN and is skipped.
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    const std::string expected = ref::plainFormat(value);
    const std::string actual = hene::formatPlain(value);
    if (actual != expected && ++failures <= 20) {
      ADD_FAILURE() << std::hexfloat << value << ": expected \"" << expected << "\", got \""
                    << actual << '"';
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(NumberReference, FormatUsingAgreesOnTheProgramMasks) {
  struct Mask {
    const char* text;
    int whole, decimals;
  };
  // The two counts are the places before and after the point and must match the mask text, because
  // the reference takes the counts and the program takes the text.
  const Mask masks[] = {{"##.##", 2, 2},  {"###.#", 3, 1},  {"##.#", 2, 1},   {"####", 4, 0},
                        {"#.####", 1, 4}, {"##.###", 2, 3}, {"###.##", 3, 2}, {"#.##", 1, 2},
                        {"#.###", 1, 3},  {"#.#####", 1, 5}};
  int failures = 0;
  const std::vector<float>& values = floats();
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Outside this range every mask gives zero or overflows: a thinner sample.
    const bool interesting = values[k] > 1e-7f && values[k] < 1e6f;
    if (k % (interesting ? 2 : 32) != 0) continue;
    // Both signs are needed, as the minus sign can decide whether a number fits its mask.
    for (float value : {values[k], -values[k]}) {
      for (const Mask& mask : masks) {
        const std::string expected = ref::maskFormat(mask.whole, mask.decimals, value);
        const std::string actual = hene::formatUsing(mask.text, value);
        if (actual != expected && ++failures <= 20) {
          ADD_FAILURE() << mask.text << " with " << std::hexfloat << value << ": expected \""
                        << expected << "\", got \"" << actual << '"';
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Each float typed back in its plain form and its shortest form, and the three
// 18-digit numbers around the halfway point to the next float.
TEST(NumberReference, ParseNumberAgreesAroundEveryFloat) {
  int failures = 0;
  // The expected answer follows from how the line was built, so the reference is checked against
  // it and the program against the reference; an error shared by both is still caught.
  auto check = [&](const std::string& line, std::optional<float> expected) {
    const std::optional<float> reference = ref::typedNumber(line);
    const std::optional<float> actual = programReading(line);
    const bool referenceRight = sameAnswer(reference, expected);
    const bool programRight = sameAnswer(actual, reference);
    if ((!referenceRight || !programRight) && ++failures <= 20) {
      ADD_FAILURE() << '"' << line << "\": expected " << show(expected) << ", reference "
                    << show(reference) << ", program " << show(actual);
    }
  };
  const std::vector<float>& values = floats();
  for (std::size_t k = 0; k < values.size(); ++k) {
    const float value = values[k];
    const bool sampleFormats = k % 4 == 0;
    if (sampleFormats) {
      char shortest[32];
      std::snprintf(shortest, sizeof shortest, "%.9g", value);
      check(shortest, value);
      check("-" + std::string(shortest), -value);
      check(hene::formatPlain(value), value);  // 16 digits always read back exactly
    }

    // Above the largest float there is only infinity, so the answer there is an overflow, and
    // 2^128, where the next float would lie, stands in for it in the halfway sum.
    const float next = std::nextafter(value, std::numeric_limits<float>::infinity());
    const std::optional<float> above = std::isinf(next) ? std::nullopt : std::optional<float>(next);
    const double halfway = (double(value) + (std::isinf(next) ? 0x1p128 : double(next))) / 2;
    const ref::ExactDecimal exact = ref::exactDecimal(halfway);  // exact: 25 bits
    std::string digits = exact.digits;
    long power = exact.exponent;
    // A short halfway point can be typed exactly: zeros pad it to 18 digits and the power drops to
    // match. Between 16777216 and 16777218 it is 16777217, typed as 167772170000000000E-10.
    if (digits.size() <= 18) {
      power -= static_cast<long>(18 - digits.size());
      digits.resize(18, '0');
      // An exact tie goes to the float whose lowest mantissa bit is 0, so 16777217 reads as
      // 16777216.
      const bool valueEven = (bitsOf(value) & 1) == 0;
      check(typed(digits, power), valueEven ? std::optional<float>(value) : above);
      std::string lower = digits;
      // Takes one unit off the last digit, borrowing through the zeros: 167772170000000000 becomes
      // 167772169999999999, which lies just below the tie.
      std::size_t d = lower.size() - 1;
      while (lower[d] == '0') lower[d--] = '9';
      --lower[d];
      check(typed(lower, power), value);
    } else {
      // A longer halfway point is cut to 18 digits, which puts it just below the tie. Above 1.0f
      // it has 25 digits, so 7 are dropped and the line is 100000005960464477E-17, which must read
      // as 1.
      power += static_cast<long>(digits.size() - 18);
      digits.resize(18);
      check(typed(digits, power), value);
    }
    std::string upper = digits;
    // One unit more lies above the tie in both cases. When all 18 digits were nines, the carry
    // leaves no room, so the number is rewritten as a 1 with 17 zeros and the power goes up by
    // one.
    if (ref::incrementDigits(upper)) {
      upper = "1" + std::string(17, '0');
      ++power;
    }
    check(typed(upper, power), above);
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
