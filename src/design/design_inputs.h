#pragma once
// The six inputs of one design, declared once: the answers it gives to the
// dialogue's prompts, with the name, unit and words every output gives them.
#include <array>
#include <string_view>

namespace hene {

// The six answers a design gives to the dialogue's prompts.
struct DesignInputs {
  float D = 0, R1 = 0, R2 = 0, L = 0, Lr = 0, G = 0;

  float operator[](int input) const;
  float& operator[](int input);
};

struct InputRow {
  std::string_view name;     // the option (--D), the column and the key: "D"
  std::string_view unit;     // the unit of its prompt: "cm"
  std::string_view meaning;  // in the list of a design's values: "bore diameter"
  std::string_view option;   // the help of its option: "the bore diameter D, cm"
  std::string_view axis;     // the words of a plot's axis: "bore diameter"
  float DesignInputs::*member;
};

// In the order the dialogue asks for them.
inline constexpr std::array<InputRow, 6> kInputs = {{
    {"D", "cm", "bore diameter", "the bore diameter D, cm", "bore diameter", &DesignInputs::D},
    {"R1", "m", "rear mirror radius", "the radius R1 of the rear mirror, m", "rear mirror radius",
     &DesignInputs::R1},
    {"R2", "m", "output mirror radius", "the radius R2 of the output mirror, m",
     "output mirror radius", &DesignInputs::R2},
    {"L", "cm", "discharge tube length", "the tube length L, cm", "tube length", &DesignInputs::L},
    {"Lr", "cm", "resonator length", "the resonator length Lr, cm", "resonator length",
     &DesignInputs::Lr},
    {"G", "%", "parasitic losses", "the parasitic loss G, %", "harmful losses", &DesignInputs::G},
}};

inline constexpr int kInputCount = int(kInputs.size());

// The index of each input in kInputs, for the code that names one: Input::Lr.
// Scoped, so that a D or an L of the physics never reads as an index.
struct Input {
  enum : int { D, R1, R2, L, Lr, G };
};
static_assert(kInputs[Input::D].name == "D" && kInputs[Input::R1].name == "R1" &&
              kInputs[Input::R2].name == "R2" && kInputs[Input::L].name == "L" &&
              kInputs[Input::Lr].name == "Lr" && kInputs[Input::G].name == "G");

// The units a value may be given in: each a power of ten of its quantity's
// base unit. An input takes the units of the quantity of its own unit above.
struct UnitRow {
  std::string_view name;      // as written after the number: "mm"
  std::string_view quantity;  // "length"
  int powerOfTen;             // of the base unit: mm is 10^-3 m
};

inline constexpr std::array<UnitRow, 6> kUnits = {{
    {"um", "length", -6},
    {"µm", "length", -6},
    {"mm", "length", -3},
    {"cm", "length", -2},
    {"m", "length", 0},
    {"%", "share", -2},
}};

// The words a mirror's radius may be given as instead of a number: a flat
// mirror, read as the radius below, at which g = 1 - Lr/R is 1 exactly in
// single and in double precision (the dialogue takes any radius above 500 m
// as flat).
inline constexpr std::array<std::string_view, 2> kFlatWords = {"flat", "inf"};
inline constexpr std::string_view kFlatRadius = "1e20";

// The option and column names, in input order.
inline constexpr std::array<std::string_view, kInputCount> kInputNames = [] {
  std::array<std::string_view, kInputCount> names{};
  for (std::size_t input = 0; input < names.size(); ++input) names[input] = kInputs[input].name;
  return names;
}();

}  // namespace hene
