#pragma once
// The two number formats that reach the user.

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

}  // namespace hene
