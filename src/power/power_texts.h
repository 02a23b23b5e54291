/*
 * Holds the Russian wording of the power stage as compile-time string views on literals, which
 * last for the whole run, so a view can be kept without copying the text. A sentence too long for
 * one line is cut into numbered pieces that read on in order, as lossPrompt1 and lossPrompt2 do.
 * The menu texts name the answer to type, so they must agree with the code that interprets it.
 */
#pragma once
// The texts of the power stage screens, character for character (several mix
// Latin and Cyrillic look-alike letters on purpose: keep them as they are).
// Like every stage's texts: one namespace <stage>_text, one lowerCamelCase
// name per text.

#include <string_view>

namespace hene::power_text {

// If the text is encoded as UTF-8, size() counts bytes, not screen columns: the 6 letters of
// "Расчет" take 12.
inline constexpr std::string_view stageTitle = "Расчет мощности лазерного излучения.";
inline constexpr std::string_view lossPrompt1 =
    "Введите величину вредных потерь (кроме дифракционных,потерь";
// G is asked in percent, so 1 means 1 %, while loss00 is a fraction such as 0.01.
inline constexpr std::string_view lossPrompt2 =
    "на разъюстировку и пропускания выходного зеркала), %   G =";
inline constexpr std::string_view noGeneration =
    "Генерация не возможна:усиление не компенсирует потери";
inline constexpr std::string_view backToStart = "Для возвращения в начало расчета введите 1";
inline constexpr std::string_view singleModeCheck = "Проверка режима работы лазера";
inline constexpr std::string_view singleModeHeading1 = "Результаты промежуточных вычислений";
// The mode index is written with two letters o, not zeros, so a search for TEM00 does not find it.
inline constexpr std::string_view singleModeHeading2 = "мощности излучения P для режима ТЕМоо";
inline constexpr std::string_view singleModeHeading3 =
    "при различных коэффициентах пропускания выходного зеркала T2";
inline constexpr std::string_view singleModeHeading4 = "(чтобы вы не очень скучали )";
inline constexpr std::string_view multimodeHeading1 =
    "Результаты промежуточных вычислений мощности";
inline constexpr std::string_view multimodeHeading2 =
    "при различных коэффициентах пропускания выходного зеркала";
inline constexpr std::string_view multimodeHeading3 = "( многомодовый режим )";
inline constexpr std::string_view transmissionLabel = "T2,%";
inline constexpr std::string_view powerLabel = "P,мВт";
inline constexpr std::string_view progress = "Идут вычисления";
inline constexpr std::string_view multimodeVerdict = "Режим многомодовый.";
inline constexpr std::string_view singleModeVerdict = "Режим одномодовый TEMoo";
inline constexpr std::string_view regimeQuestion =
    "Если вас устраивает режим, введите 1,если нет - 2.";
inline constexpr std::string_view resultsRule =
    "-----------------------------------------------------------------";
inline constexpr std::string_view resultsHeading = "Результаты вычислений";
inline constexpr std::string_view resultsSingleMode = "Режим ТЕМоо";
inline constexpr std::string_view resultsMultimode = "Режим многомодовый";
inline constexpr std::string_view powerLine = "Мощность излучения,  мВт    P =";
inline constexpr std::string_view transmissionLine = "Коэффициент пропускания,%  Т2 =";
inline constexpr std::string_view modeCountLine = "Количество продольных мод  N =";
// The trailing space belongs to the text and counts in its size.
inline constexpr std::string_view repeatChoice = "Для повторения расчетов введите 1 ";
inline constexpr std::string_view resonatorChoice = "Для изменения резонатора введите 2";
// ENTER ends the calculation here, but in changeLossChoice it leads back to G; 2 means the
// resonator in both menus.
inline constexpr std::string_view finishChoice = "Для завершения расчета нажмите ENTER";

}  // namespace hene::power_text

// Messages of the situations the calculation cannot carry through.
namespace hene::power_text {

inline constexpr std::string_view negativeLoss1 =
    "Сумма потерь резонатора получается отрицательной,такие потери невозможны.";
inline constexpr std::string_view negativeLoss2 = "Введите большее значение G.";
// The 51 equals 2 * 25 + 1 for PowerWork::maxSide = 25, so check this wording whenever that limit
// changes.
inline constexpr std::string_view tooManyModes1 =
    "Над порогом больше 51 продольной моды:расчет мощности невозможен.";
inline constexpr std::string_view unsettled1 =
    "Интенсивности мод не устанавливаются:расчет мощности невозможен.";
inline constexpr std::string_view changeLossChoice = "Для изменения потерь G нажмите ENTER";
inline constexpr std::string_view changeResonatorChoice = "Для изменения R1,R2,L,Lr введите 2";

}  // namespace hene::power_text
