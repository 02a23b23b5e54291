#pragma once
// The models of the output power a design's run can compute, declared once:
// the names the command line, Python and the documents use and what each is.

#include <array>
#include <optional>
#include <string_view>

namespace hene {

enum class PowerModel { Dialogue, Converged, Both, Physical, All };

struct PowerModelRow {
  PowerModel model;
  std::string_view name;
  bool dialogue;   // runs the dialogue's power stage
  bool converged;  // runs the converged model
  bool physical;   // runs the physical model
  std::string_view meaning;
};

inline constexpr auto kPowerModels = std::to_array<PowerModelRow>({
    {PowerModel::Dialogue, "dialogue", true, false, false,
     "the dialogue's power stage, coarse numerics"},
    {PowerModel::Converged, "converged", false, true, false,
     "its physics with converged numerics, and the drift band"},
    {PowerModel::Both, "both", true, true, false,
     "both, the converged figures after the dialogue's"},
    {PowerModel::Physical, "physical", false, false, true,
     "the resonator's own eigenmodes and the discharge's exact optimum"},
    {PowerModel::All, "all", true, true, true,
     "all three, the physical figures after the converged"},
});
static_assert(
    [] {
      for (std::size_t i = 0; i < kPowerModels.size(); ++i)
        if (kPowerModels[i].model != PowerModel(i)) return false;
      return true;
    }(),
    "one row per model, in the order of the enumeration");

constexpr const PowerModelRow& powerModelRow(PowerModel model) {
  return kPowerModels[std::size_t(model)];
}
constexpr std::string_view powerModelName(PowerModel model) { return powerModelRow(model).name; }
constexpr bool runsDialogue(PowerModel model) { return powerModelRow(model).dialogue; }
constexpr bool runsConverged(PowerModel model) { return powerModelRow(model).converged; }
constexpr bool runsPhysical(PowerModel model) { return powerModelRow(model).physical; }

std::optional<PowerModel> powerModelNamed(std::string_view name);

}  // namespace hene
