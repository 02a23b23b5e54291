#include "base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace hene {
namespace {

struct PlainCase {
  double value;
  const char* text;
};

TEST(FormatPlain, ExamplesAndNotationBoundaries) {
  const PlainCase cases[] = {
      {3, " 3 "},
      {-2, "-2 "},
      {12.5, " 12.5 "},
      {45.0 / 100, " .45 "},
      {-0.5, "-.5 "},
      {0.05, " 5E-002 "},
      {0.0012, " 1.2E-003 "},
      {1.0 / 10, " .1 "},
      {1e16, " 1E+016 "},
      {1.5e16, " 1.5E+016 "},
      {0.0, " 0 "},
      {-0.0, " 0 "},
      // The float nearest 0.3 shows its binary error, 16 digits less the zero.
      {double(0.3f), " .300000011920929 "},
      {2.0 / 3, " .6666666666666666 "},
      {123456.789, " 123456.789 "},
      {1000, " 1000 "},
      {1e15, " 1000000000000000 "},
      // Largest double below 1e16 and below 0.1: neither rounds up to the
      // boundary, so each keeps the notation of its side.
      {std::nextafter(1e16, 0.0), " 9999999999999998 "},
      {std::nextafter(0.1, 0.0), " 9.999999999999999E-002 "},
      {12345678901234567890.0, " 1.234567890123457E+019 "},
      {-1e-300, "-1E-300 "},
      {std::numeric_limits<double>::max(), " 1.797693134862316E+308 "},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465E-324 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPlain(c.value), c.text) << "value " << c.value;
  }
}

TEST(FormatPlain, ExactTiesAtTheSeventeenthDigitGoToEven) {
  const PlainCase cases[] = {
      {1234567890123456.5, " 1234567890123456 "},
      {1234567890123457.5, " 1234567890123458 "},
      {-1234567890123456.5, "-1234567890123456 "},
      // 1.0005950927734375e-2 and 1.0013580322265625e-2 are exact binary
      // fractions.
      {0.010005950927734375, " 1.000595092773438E-002 "},
      {0.010013580322265625, " 1.001358032226562E-002 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPlain(c.value), c.text) << "value " << c.value;
  }
}

struct UsingCase {
  const char* mask;
  double value;
  const char* text;
};

TEST(FormatUsing, Examples) {
  const UsingCase cases[] = {
      {"##.##", 0.125, " 0.13"},
      {"##.##", 0.16, " 0.16"},
      {"##.##", double(0.16f), " 0.16"},  // 0.1599999964... rounds on its 16 digits
      {"##.##", -1.5, "-1.50"},
      {"##.##", 0.001, " 0.00"},
      {"##.##", -0.001, "-0.00"},
      {"##.##", -12.5, "%-12.5 "},
      {"##.##", 123, "%123 "},
      {"####", 12.5, "  13"},
      {"####", 0.4, "   0"},
      {"####", 0.6, "   1"},
      {"###.#", 4.25, "  4.3"},
      {"##.#", 7.25, " 7.3"},
      {"#.####", 1.5, "1.5000"},
      {"##.###", 2.5, " 2.500"},
      {"###.##", 15.5, " 15.50"},
      {"#.###", 0.0123, "0.012"},
      {"#.#####", 0.00123, "0.00123"},
      {"#.##", 0.5, "0.50"},
      {"#.##", -0.5, "%-.5 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatUsing(c.mask, c.value), c.text) << c.mask << " with " << c.value;
  }
}

TEST(FormatUsing, RoundingCarriesSignsAndTinyValues) {
  const UsingCase cases[] = {
      // 2.675 is 2.67499999999999982... in binary, 2.675000000000000 in 16 digits.
      {"#.##", 2.675, "2.68"},
      {"#.##", 9.996, "%9.996 "},  // carry into a second integer digit
      {"##.##", 99.999, "%99.999 "},
      {"##.##", 9.999, "10.00"},
      {"####", 9999.5, "%9999.5 "},
      {"####", -999.4, "-999"},
      {"####", -999.5, "%-999.5 "},  // 1000 leaves no room for the minus
      {"###.#", -0.04, " -0.0"},
      {"####", 1e20, "%1E+020 "},
      {"#.#####", 1e-20, "0.00000"},
      {"##.##", -0.0, " 0.00"},
      // Below 1E-036 in the plain form the value is a positive zero.
      // The double nearest 1e-36 lies below it: 9.999999999999999E-037.
      {"##.##", -1e-37, " 0.00"},
      {"##.##", -1e-36, " 0.00"},
      {"##.##", std::nextafter(-1e-36, -1.0), "-0.00"},  // 1E-036
      {"#.####", 0.00005, "0.0001"},
      {"#.####", 0.00004999, "0.0000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatUsing(c.mask, c.value), c.text) << c.mask << " with " << c.value;
  }
}

// A float is written in its own shortest digits, not those of the double it widens to.
TEST(Shortest, AFloatAndADoubleEachInTheirOwnFewestDigits) {
  EXPECT_EQ(shortest(0.1f), "0.1");
  EXPECT_EQ(shortest(double(0.1f)), "0.10000000149011612");
  EXPECT_EQ(shortest(1e-7f), "1e-07");
  EXPECT_EQ(shortest(-0.0), "-0");
  std::string row = "x";
  appendShortest(row, 2.5f);
  appendShortest(row, 1e16);
  EXPECT_EQ(row, "x2.51e+16");
}

}  // namespace
}  // namespace hene
