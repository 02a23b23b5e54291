/*
 * Checks the conversion of units as text, comparing strings and not numbers, so a stray zero or a
 * rounded digit would fail. One test goes through values that are read, the other through values
 * that are refused with their full messages.
 */
#include "batch/input_units.h"

#include <gtest/gtest.h>

#include "base/input_error.h"

namespace hene {
namespace {

// Indexes into kInputs, as inOwnUnit takes them; they have to follow the order of its rows.
constexpr int D = 0, R1 = 1, R2 = 2, Lr = 4, G = 5;

TEST(InputUnits, TheDecimalPointMovesInTheText) {
  struct Case {
    int input;
    const char* given;
    const char* read;
  };
  // The cases cover a move to either side, a sign, a missing leading zero, an exponent that takes
  // the shift ("3e2mm" becomes "3e1") and blanks before the unit.
  for (const Case& c : {
           Case{D, "2mm", "0.2"}, Case{D, "0.2", "0.2"},  // a bare number keeps the input's
                                                          // unit
           Case{D, "0.2cm", "0.2"}, Case{R1, "500mm", "0.5"}, Case{R1, "50cm", "0.5"},
           Case{R1, "2m", "2"}, Case{Lr, "0.4m", "40"}, Case{Lr, "1.25m", "125"},
           Case{Lr, "-0.005m", "-0.5"}, Case{Lr, ".5mm", "0.05"}, Case{Lr, "3e2mm", "3e1"},
           Case{Lr, "400 mm", "40"}, Case{G, "1%", "1"}, Case{G, "0.35%", "0.35"},
           Case{D, "20um", "0.002"}, Case{D, "20µm", "0.002"}, Case{R1, "2500000 um", "2.5"},
           Case{R1, "flat", "1e20"}, Case{R2, "inf", "1e20"},  // a flat mirror
           Case{Lr, "abc", "abc"}, Case{Lr, "flat", "flat"},   // no number: left for the reader
                                                               // to refuse
       }) {
    EXPECT_EQ(inOwnUnit(c.given, c.input), c.read) << c.given;
  }
  // The separators come back unchanged, and the unit is read piece by piece: the bare "0.5" and
  // "1" of the second list stay as they are beside "2000mm".
  EXPECT_EQ(valuesInOwnUnit("20cm:3m:5cm", Lr), "20:300:5");
  EXPECT_EQ(valuesInOwnUnit("0.5,1,2000mm", R1), "0.5,1,2");
}

TEST(InputUnits, AnUnknownUnitIsRefusedNamingTheKnownOnes) {
  // The control character and the lone byte \xb5, which does not match the "µm" of the table, have
  // to appear escaped in the message.
  for (const auto& [input, text, told] :
       {std::tuple{
            D, "2in",
            "unknown unit 'in' in '2in': D takes um, µm, mm, cm or m (a bare number is in cm)"},
        std::tuple{G, "1mm", "unknown unit 'mm' in '1mm': G takes % (a bare number is in %)"},
        std::tuple{
            R1, "1x",
            "unknown unit 'x' in '1x': R1 takes um, µm, mm, cm or m (a bare number is in m)"},
        // The user's own text, whatever it was moved to; the text quoted as every message does.
        std::tuple{D, "1e306m", "'1e306m' is beyond single precision"},
        std::tuple{D, "0.2 ", "'0.2 ' (a trailing space) is not a number"},
        std::tuple{D, "0.2\x1b[31mRED",
                   "unknown unit '\\x1b[31mRED' in '0.2\\x1b[31mRED': D takes um, µm, mm, cm or m "
                   "(a bare number is in cm)"},
        std::tuple{D, "2\xb5m",
                   "unknown unit '\\xb5m' in '2\\xb5m': D takes um, µm, mm, cm or m "
                   "(a bare number is in cm)"}}) {
    try {
      inOwnUnit(text, input);
      // Reached when nothing was thrown; the loop then goes on to the remaining cases.
      ADD_FAILURE() << text;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), told);
    }
  }
  EXPECT_EQ(inOwnUnit("1e-306mm", D), "0");  // as a bare 1e-50 is 0
  // The unit and the name can be given directly, without an input: 5 moved by -1 has no digit left
  // before the point, so a zero is put there.
  EXPECT_EQ(inUnit("5mm", "cm", "--min-clearance"), "0.5");
}

}  // namespace
}  // namespace hene
