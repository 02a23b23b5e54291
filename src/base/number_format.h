#pragma once
// The number formats that reach the user: the dialogue's two, the shortest
// round-trip text of the batch outputs, and a few significant digits for the
// texts a person reads (hene design's text, the tolerance report, the sheet).

#include <string>
#include <string_view>

namespace hene {

// The plain format: sign (blank or minus), 16 significant digits from the exact
// binary value (ties to even), trailing zeros removed, one trailing blank; no 0
// before the point; exponent form (E+ddd / E-ddd) below 0.1 and from 1e16.
std::string formatPlain(double value);

// The mask format: masks of '#' and at most one '.', rounding half up on the
// 16 decimal digits of the plain form; on overflow '%' and the plain form.
std::string formatUsing(std::string_view mask, double value);

// The fewest digits that read back as the same number (std::to_chars' shortest
// form): the CSV, JSON, text and plot outputs write every value so.
std::string shortest(float value);
std::string shortest(double value);
void appendShortest(std::string& out, float value);
void appendShortest(std::string& out, double value);

// A few significant digits, no trailing zeros, a short exponent ("51.333",
// "0.0012", "1.5e-5").
enum class NumberNotation {
  Shortest,           // an exponent where %g takes one: "2e1" in one digit
  PlainUpTo17Digits,  // a whole number of up to 17 digits without one: "20"
};
// `digits` significant digits (1 to 17).
std::string readableNumber(double value, int digits,
                           NumberNotation notation = NumberNotation::Shortest);

}  // namespace hene
