#pragma once
// The texts of the discharge screens, exactly as the user sees them. Like every
// stage's texts: one namespace <stage>_text, one lowerCamelCase name per text.

#include <string_view>

namespace hene::discharge_text {

// The fourth letter is a Latin c; the line ends in one blank.
inline constexpr std::string_view firstTitleLine =
    "Расcчитываются максимальный коэффициент усиления, ";
inline constexpr std::string_view secondTitleLine =
    "оптимальные значения давления, доли неона и тока разряда";
inline constexpr std::string_view diameterPrompt = "Введите диаметр разрядной трубки, см   D =";
inline constexpr std::string_view passLine =
    " --------------------------------------------------------";
inline constexpr std::string_view resultsHeading = "Результаты вычислений:";
inline constexpr std::string_view pressureLabel = "Давление газа,    мм рт.ст.      p =";
inline constexpr std::string_view neonLabel = "Мольная доля неона               б =";
inline constexpr std::string_view currentLabel = "Ток разряда,      мА             Ir =";
inline constexpr std::string_view gainLabel = "Максимальный коэффициент усиления,  1/см  Kmax =";
inline constexpr std::string_view closingRule =
    "---------------------------------------------------------";
inline constexpr std::string_view resonatorPrompt = "Для расчета резонатора нажмите ENTER";

// Shown instead of results when no physical optimum can be found for the
// diameter entered; then D is asked again.
inline constexpr std::string_view noOptimum =
    "При таком диаметре трубки оптимум разряда не находится";
inline constexpr std::string_view diameterRange = "Введите D от 0.009 до 26 см";
inline constexpr std::string_view continuePrompt = "Нажмите ENTER";

}  // namespace hene::discharge_text
