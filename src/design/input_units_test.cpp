/*
 * Checks the conversion on the text it returns, not on a parsed number, so a stray zero or a
 * rounding artefact would fail. The refusals are checked on the full message.
 */
#include "design/input_units.h"

#include <gtest/gtest.h>

#include "base/input_error.h"

namespace hene {
namespace {

// Positions in kInputs, which must follow its order; D and Lr are read in cm, R1 in m and G in %.
constexpr int D = 0, R1 = 1, Lr = 4, G = 5;

TEST(InputUnits, TheDecimalPointMovesInTheText) {
  struct Case {
    int input;
    const char* given;
    const char* read;
  };
  for (const Case& c : {
           Case{D, "2mm", "0.2"}, Case{D, "0.2", "0.2"},  // a bare number keeps the input's unit
           Case{D, "0.2cm", "0.2"}, Case{R1, "500mm", "0.5"}, Case{R1, "50cm", "0.5"},
           Case{R1, "2m", "2"}, Case{Lr, "0.4m", "40"}, Case{Lr, "1.25m", "125"},
           Case{Lr, "-0.005m", "-0.5"}, Case{Lr, ".5mm", "0.05"}, Case{Lr, "3e2mm", "3e1"},
           Case{Lr, "400 mm", "40"}, Case{G, "1%", "1"}, Case{G, "0.35%", "0.35"},
           Case{Lr, "abc", "abc"},  // no number: left for the reader to refuse
       }) {
    EXPECT_EQ(inOwnUnit(c.given, c.input), c.read) << c.given;
  }
  // Each value of a range carries its own unit, and bare ones beside it stay as typed.
  EXPECT_EQ(valuesInOwnUnit("20cm:3m:5cm", Lr), "20:300:5");
  EXPECT_EQ(valuesInOwnUnit("0.5,1,2000mm", R1), "0.5,1,2");
}

// A real unit of another quantity, mm for G, is refused just like an unknown one.
TEST(InputUnits, AnUnknownUnitIsRefusedNamingTheKnownOnes) {
  for (const auto& [input, text, told] :
       {std::tuple{D, "2in",
                   "unknown unit 'in' in '2in': D takes mm, cm or m (a bare number is in cm)"},
        std::tuple{G, "1mm", "unknown unit 'mm' in '1mm': G takes % (a bare number is in %)"},
        std::tuple{R1, "1x",
                   "unknown unit 'x' in '1x': R1 takes mm, cm or m (a bare number is in m)"}}) {
    try {
      inOwnUnit(text, input);
      // Reached only if nothing was thrown.
      ADD_FAILURE() << text;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), told);
    }
  }
}

}  // namespace
}  // namespace hene
