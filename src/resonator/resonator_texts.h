#pragma once
// The fixed texts of the resonator screens (code page 866 characters only;
// several mix Latin and Cyrillic look-alike letters on purpose). Like every
// stage's texts: one namespace <stage>_text, one lowerCamelCase name per text.

#include <string_view>

namespace hene::resonator_text {

inline constexpr std::string_view inputTitle = "Расчет резонатора";
inline constexpr std::string_view inputHeading = "Введите радиусы зеркал";
inline constexpr std::string_view inputSeries =
    "Рекомендуемый ряд значений R,м   0.5, 1, 2, 5, 10, 20, 50...";
inline constexpr std::string_view inputFlatHint = "( для плоского зеркала введите R > 500 м )";
inline constexpr std::string_view promptR1 = "Радиус глухого зеркала,    м   R1 =";
inline constexpr std::string_view promptR2 = "Радиус выходного зеркала,  м   R2 =";
inline constexpr std::string_view promptL = "Длина разрядной трубки,   см   L  =";
inline constexpr std::string_view promptLr = "Длина резонатора,         см   Lr =";
inline constexpr std::string_view unstable = "Резонатор неустойчивый,измените R или Lr";
inline constexpr std::string_view pressEnter = "Нажмите ENTER";
inline constexpr std::string_view modeTooLarge = "Диаметр пучка больше диаметра трубки";
inline constexpr std::string_view changeMirrorsOrLength =
    "Измените радиусы кривизны зеркал или длину резонатора";
inline constexpr std::string_view rearBeamTooLarge =
    "Диаметр пучка на глухом зеркале больше диаметра трубки";
inline constexpr std::string_view outputBeamTooLarge =
    "Диаметр пучка на выходном зеркале больше диаметра трубки";
inline constexpr std::string_view noGeneration =
    "Условие генерации не выполняется,измените исходные данные";
inline constexpr std::string_view resultsTitle = "Результаты вычислений.";
inline constexpr std::string_view tem00Heading = "Мода ТЕМ оо";
inline constexpr std::string_view beamDiameter = "Диаметр пучка на выходном зеркале, см   Dп =";
inline constexpr std::string_view divergence = "Угол расходимости пучка,           мрад Q  =";
inline constexpr std::string_view fillRatio = "Отношение объемов моды и трубки,   %       =";
inline constexpr std::string_view diffractionLoss = "Дифракционные потери за проход,    %    V  =";
inline constexpr std::string_view misalignmentLoss = "Потери на разьюстировку,           %    Vu =";
inline constexpr std::string_view tem01Heading = "Мода ТЕМ о1";
inline constexpr std::string_view changeResonator = "Для изменения резонатора введите 1";
inline constexpr std::string_view goToPower = "Для расчета мощности нажмите ENTER";

// Rejections of entries the formulas cannot serve. A convex mirror (negative
// radius) would need the root of a negative quantity; a blend of the two table
// families far beyond the tables (|g| well above 1) would give a loss outside
// 0..100 %.
inline constexpr std::string_view convexMirror =
    "Выпуклые зеркала (R < 0) программа не рассчитывает";
inline constexpr std::string_view usePositiveRadii = "Введите радиусы кривизны зеркал больше нуля";
// Both radii positive, the resonator at the edge of stability (g1 g2 = 1 but
// for rounding): followed by the advice of the beam-size rejections.
inline constexpr std::string_view stabilityLimit = "Резонатор на границе устойчивости";
inline constexpr std::string_view lossOutOfRange =
    "Дифракционные потери вне пределов от 0 до 100 %";

}  // namespace hene::resonator_text
