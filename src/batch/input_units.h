#pragma once
// A value given with a unit ("2mm", "0.4m", "1%") read as the same value typed
// in the input's own unit: the decimal point of its text moved, never its
// binary value scaled, so that "2mm" for D (cm) is the answer "0.2".

#include <string>
#include <string_view>

namespace hene {

// One value in `unit` (a unit of kUnits), named `name` in the messages; a
// text without a unit is left as it is. Throws InputError for a unit of
// another quantity (naming the ones it takes), a blank after the number and
// no unit, or a value that moved leaves what an answer reads (the user's own
// text quoted).
std::string inUnit(std::string_view text, std::string_view unit, std::string_view name);

// The same for an option's value ("--min-clearance 5mm"), its mistakes
// opening with "option " and its name.
std::string optionInUnit(std::string_view text, std::string_view unit, const std::string& option);

// The same for an input; a mirror's radius may also be "flat" or "inf"
// (kFlatWords), read as kFlatRadius.
std::string inOwnUnit(std::string_view text, int input);

// Every value of a list or a range ("0.5,1,2m", "20cm:3m:5cm") so.
std::string valuesInOwnUnit(std::string_view text, int input);

// "um, µm, mm, cm or m": the units of the quantity of `unit`, or of an input.
std::string unitsOf(std::string_view unit);
std::string unitsOf(int input);

}  // namespace hene
