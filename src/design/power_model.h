#pragma once
// The models of the output power a design's run can compute, declared once:
// the names the command line, Python and the documents use and what each is.

#include <array>
#include <optional>
#include <string_view>

namespace hene {

enum class PowerModel { Dialogue, Converged, Both };

struct PowerModelRow {
  PowerModel model;
  std::string_view name;
  bool dialogue;   // runs the dialogue's power stage
  bool converged;  // runs the converged model
  std::string_view meaning;
};

inline constexpr auto kPowerModels = std::to_array<PowerModelRow>({
    {PowerModel::Dialogue, "dialogue", true, false, "the dialogue's power stage, coarse numerics"},
    {PowerModel::Converged, "converged", false, true,
     "its physics with converged numerics, and the drift band"},
    {PowerModel::Both, "both", true, true, "both, the converged figures after the dialogue's"},
});

constexpr const PowerModelRow& powerModelRow(PowerModel model) {
  return kPowerModels[std::size_t(model)];
}
constexpr std::string_view powerModelName(PowerModel model) { return powerModelRow(model).name; }
constexpr bool runsDialogue(PowerModel model) { return powerModelRow(model).dialogue; }
constexpr bool runsConverged(PowerModel model) { return powerModelRow(model).converged; }

std::optional<PowerModel> powerModelNamed(std::string_view name);

}  // namespace hene
