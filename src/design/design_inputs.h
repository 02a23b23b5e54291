#pragma once
// The six inputs of one design: the answers it gives to the dialogue's prompts.
#include <array>
#include <string_view>

namespace hene {

// The six answers a design gives to the dialogue's prompts.
struct DesignInputs {
  float D = 0, R1 = 0, R2 = 0, L = 0, Lr = 0, G = 0;

  float operator[](int input) const;
  float& operator[](int input);
};

inline constexpr int kInputCount = 6;
// The option and column names, in the order the dialogue asks for them.
inline constexpr std::array<std::string_view, kInputCount> kInputNames = {"D", "R1", "R2",
                                                                          "L", "Lr", "G"};

}  // namespace hene
