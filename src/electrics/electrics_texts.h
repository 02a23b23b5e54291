#pragma once
// The texts of the electrics screen, character for character. Like every
// stage's texts: one namespace <stage>_text, one lowerCamelCase name per text.

#include <string_view>

namespace hene::electrics_text {

inline constexpr std::string_view voltageLabel = "Напряжение на трубке, В   Uтр =";
inline constexpr std::string_view pumpPowerLabel = "Мощность накачки,     Вт   Pн  =";
inline constexpr std::string_view efficiencyLabel = "К П Д,                 %       =";
inline constexpr std::string_view cathodeAreaLabel = "Площадь катода,       см2  Fk  =";
inline constexpr std::string_view printChoice = "Для распечатки результатов введите 1";
inline constexpr std::string_view repeatChoice = "Для повторения расчетов введите 2";
inline constexpr std::string_view exitChoice = "Для выхода в систему нажмите ENTER";

}  // namespace hene::electrics_text
