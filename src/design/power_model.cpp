#include "design/power_model.h"

#include <string>

namespace hene {

std::optional<PowerModel> powerModelNamed(std::string_view name) {
  for (const PowerModelRow& row : kPowerModels)
    if (row.name == name) return row.model;
  return std::nullopt;
}

std::string_view powerModelChoices() {
  static const std::string choices = [] {
    std::string text;
    for (const PowerModelRow& row : kPowerModels)
      text += (text.empty() ? "" : "|") + std::string(row.name);
    return text;
  }();
  return choices;
}

}  // namespace hene
