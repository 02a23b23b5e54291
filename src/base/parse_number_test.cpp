#include "base/parse_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "base/fault.h"
#include "base/number_format.h"

namespace hene {
namespace {

// What a test asks of the program raises its faults at no place of the program.
constexpr hene::Place testPlace{0};

struct ParseCase {
  const char* line;
  float value;
};

void expectParses(const ParseCase& c) {
  const float got = parseNumber(c.line, testPlace);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(std::fabs(got)),
            std::bit_cast<std::uint32_t>(std::fabs(c.value)))
      << "'" << c.line << "' gave " << got << ", expected " << c.value;
  EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << "'" << c.line << "'";
}

TEST(ParseNumber, DecimalAnswers) {
  const ParseCase cases[] = {
      {"", 0},
      {" -2.5e1", -25},
      {"1,5", 1},
      {"1.5.3", 1.5f},
      {".5", 0.5f},
      {"12abc", 12},
      {"   12", 12},
      {"1 2", 1},
      {"1", 1},
      {"1.0", 1},
      {"+1", 1},
      {"01", 1},
      {"1E0", 1},
      {"1abc", 1},
      {"5.", 5},
      {"1.e2", 100},
      {"1d2", 100},
      {"1D-2", 0.01f},
      {"1E+05", 1e5f},
      {"-.5E1", -5},
      {"1.5E0000000000000000001", 15},
      {"0.0000000000000001E16", 1},  // 17 digits, the last one at 10^-16
      {"123456789012345678", 123456789012345678.0f},
      {"000000000000000001", 1},
      {"-0", -0.0f},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, NoNumberGivesZero) {
  const char* lines[] = {
      "abc",
      "-",
      "+",
      ".",
      "+.",
      ".e2",
      "E5",
      "- 5",
      "1E",
      "1E+",
      "1e-",
      "1Ex",
      "1Dog",
      "1.5e",
      "1234567890123456789",   // 19 digits
      "0000000000000000001",   // leading zeros count
      "1.000000000000000000",  // so do trailing ones
      "1E325",
      "1E-325",
      "1E999999999999",  // exponent digits beyond 324
      "1E307",
      "1E-307",
      "0E324",     // last digit beyond 10^306
      "1.5E-300",  // underflows
  };
  for (const char* line : lines) {
    const float got = parseNumber(line, testPlace);
    EXPECT_EQ(got, 0.0f) << "'" << line << "'";
  }
}

TEST(ParseNumber, BasedWholeNumbersAreSigned16Bit) {
  const ParseCase cases[] = {
      {"&H1F", 31},
      {"&h1f", 31},
      {"  &H1Fxyz", 31},
      {"&HFFFF", -1},
      {"&H0000FFFF", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H10000", 0},
      {"&H", 0},
      {"&", 0},
      {"&X1", 0},
      {"&O17", 15},
      {"&o17", 15},
      {"&Q17", 15},
      {"&q17", 15},
      {"&17", 15},
      {"&178", 15},
      {"&O177777", -1},
      {"&O200000", 0},
      {"&8", 0},
      {"&9", 0},
      {"&B101", 5},
      {"&b1111111111111111", -1},
      {"&B11111111111111111", 0},
      {"-&H1", 0},
      {"+&H1", 0},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, RoundsStraightToSinglePrecision) {
  const float justAboveOne = std::nextafter(1.0f, 2.0f);
  const ParseCase cases[] = {
      {"1.00000005", 1.0f},
      // Just above the midpoint between 1 and the next float. Through double
      // it would land on the midpoint and then go to even, i.e. 1.
      {"1.00000005960464478", justAboveOne},
      {"1.00000005960464477", 1.0f},
      // Exact halfway points go to the even neighbour, up or down.
      {"512.001922607421875", 0x1.00004p+9f},
      {"512.001983642578125", 0x1.00004p+9f},
      {"3.4028235E38", std::numeric_limits<float>::max()},
      {"340282356779733661E21", std::numeric_limits<float>::max()},  // below the midpoint
      {"1E-45", std::numeric_limits<float>::denorm_min()},
      {"-1E-45", -std::numeric_limits<float>::denorm_min()},
      {"1E-46", 0.0f},
      {"-1E-46", -0.0f},
  };
  for (const auto& c : cases) expectParses(c);
}

TEST(ParseNumber, BeyondSinglePrecisionIsFault6AtTheGivenPlace) {
  const char* lines[] = {
      "1E39", "-1E39", "1E306", "10E305", "1.5E307", "3.4028236E38", "340282356779733662E21"};
  for (const char* line : lines) {
    try {
      parseNumber(line, Place{310042});
      ADD_FAILURE() << "'" << line << "' gave no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(f.number, 6) << line;
      EXPECT_EQ(f.place, 310042) << line;
    }
  }
}

// Random finite floats: the shortest decimal reads back bit for bit, and so
// does the plain format's 16 digits (through double and through parseNumber).
TEST(NumberRoundTrip, SampledFloats) {
  std::mt19937 random(20240601);
  int checked = 0;
  for (int n = 0; n < 300000; ++n) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(v) || v == 0.0f) continue;
    ++checked;

    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific).ptr;
    const std::string shortest(buffer, end);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(parseNumber(shortest, testPlace)),
              std::bit_cast<std::uint32_t>(v))
        << shortest;

    const std::string plain = formatPlain(double(v));
    ASSERT_EQ(static_cast<float>(std::strtod(plain.c_str(), nullptr)), v) << plain;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(parseNumber(plain, testPlace)),
              std::bit_cast<std::uint32_t>(v))
        << plain;
  }
  EXPECT_GT(checked, 250000);
}

}  // namespace
}  // namespace hene
