#pragma once
// The number formats that reach the user: the dialogue's two, and the
// shortest round-trip text of the batch outputs.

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

}  // namespace hene
