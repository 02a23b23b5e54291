/*
 * Looks a power model up by its exact name, giving nullopt for others.
 */
#include "design/power_model.h"

namespace hene {

std::optional<PowerModel> powerModelNamed(std::string_view name) {
  for (const PowerModelRow& row : kPowerModels)
    if (row.name == name) return row.model;
  return std::nullopt;
}

}  // namespace hene
