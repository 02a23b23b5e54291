#pragma once
// The fixed texts of the resonator screens (code page 866 characters only;
// several mix Latin and Cyrillic look-alike letters on purpose).

#include <string_view>

namespace hene::resonator_text {

inline constexpr std::string_view kInputTitle = "Расчет резонатора";
inline constexpr std::string_view kInputHeading = "Введите радиусы зеркал";
inline constexpr std::string_view kInputSeries =
    "Рекомендуемый ряд значений R,м   0.5, 1, 2, 5, 10, 20, 50...";
inline constexpr std::string_view kInputFlatHint = "( для плоского зеркала введите R > 500 м )";
inline constexpr std::string_view kPromptR1 = "Радиус глухого зеркала,    м   R1 =";
inline constexpr std::string_view kPromptR2 = "Радиус выходного зеркала,  м   R2 =";
inline constexpr std::string_view kPromptL = "Длина разрядной трубки,   см   L  =";
inline constexpr std::string_view kPromptLr = "Длина резонатора,         см   Lr =";
inline constexpr std::string_view kUnstable = "Резонатор неустойчивый,измените R или Lr";
inline constexpr std::string_view kPressEnter = "Нажмите ENTER";
inline constexpr std::string_view kModeTooLarge = "Диаметр пучка больше диаметра трубки";
inline constexpr std::string_view kChangeMirrorsOrLength =
    "Измените радиусы кривизны зеркал или длину резонатора";
inline constexpr std::string_view kRearBeamTooLarge =
    "Диаметр пучка на глухом зеркале больше диаметра трубки";
inline constexpr std::string_view kOutputBeamTooLarge =
    "Диаметр пучка на выходном зеркале больше диаметра трубки";
inline constexpr std::string_view kNoGeneration =
    "Условие генерации не выполняется,измените исходные данные";
inline constexpr std::string_view kResultsTitle = "Результаты вычислений.";
inline constexpr std::string_view kTem00Heading = "Мода ТЕМ оо";
inline constexpr std::string_view kBeamDiameter = "Диаметр пучка на выходном зеркале, см   Dп =";
inline constexpr std::string_view kDivergence = "Угол расходимости пучка,           мрад Q  =";
inline constexpr std::string_view kFillRatio = "Отношение объемов моды и трубки,   %       =";
inline constexpr std::string_view kDiffractionLoss = "Дифракционные потери за проход,    %    V  =";
inline constexpr std::string_view kMisalignmentLoss =
    "Потери на разьюстировку,           %    Vu =";
inline constexpr std::string_view kTem01Heading = "Мода ТЕМ о1";
inline constexpr std::string_view kChangeResonator = "Для изменения резонатора введите 1";
inline constexpr std::string_view kGoToPower = "Для расчета мощности нажмите ENTER";

// Rejections of entries the formulas cannot serve. A convex mirror (negative
// radius) would need the root of a negative quantity; a blend of the two table
// families far beyond the tables (|g| well above 1) would give a loss outside
// 0..100 %.
inline constexpr std::string_view kConvexMirror =
    "Выпуклые зеркала (R < 0) программа не рассчитывает";
inline constexpr std::string_view kUsePositiveRadii = "Введите радиусы кривизны зеркал больше нуля";
inline constexpr std::string_view kLossOutOfRange =
    "Дифракционные потери вне пределов от 0 до 100 %";

}  // namespace hene::resonator_text
