#pragma once
// A value given with a unit ("2mm", "0.4m", "1%") read as the same value typed
// in the input's own unit: the decimal point of its text moved, never its
// binary value scaled, so that "2mm" for D (cm) is the answer "0.2".

#include <string>
#include <string_view>

namespace hene {

// One value; a text without a unit is left as it is. Throws InputError for a
// unit the input does not take, naming the ones it does.
std::string inOwnUnit(std::string_view text, int input);

// Every value of a list or a range ("0.5,1,2m", "20cm:3m:5cm") so.
std::string valuesInOwnUnit(std::string_view text, int input);

// "mm, cm or m": the units an input takes.
std::string unitsOf(int input);

}  // namespace hene
