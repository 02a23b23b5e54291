/*
 * Prints the design as one page, line by line, cutting the computed values with truncateDecimals
 * where the screen rounds them through its masks. Results are read from the state, so the earlier
 * stages must have filled it; just the cathode area, the percentage and the multimode divergence
 * are worked out on the way. Lines go to the printer as they are made, so a printer fault leaves
 * the earlier ones already sent.
 */
#include "electrics/report.h"

#include <string_view>

#include "console/console.h"
#include "electrics/electrical_parameters.h"
#include "electrics/truncation.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{54};  // this file's number in the fault report (README)

namespace {

constexpr std::string_view heading = "             РЕЗУЛЬТАТЫ  РАСЧЕТА ГЕЛИЙ-НЕОНОВОГО ЛАЗЕРА";
constexpr std::string_view rule = "    --------------------------------------------------------";
constexpr std::string_view blankLine = "                                         ";  // 41 blanks

void line(Console& console, std::string_view text) {
  console.printerText(text, place(1));
  console.printerNewline(place(2));
}

// Uses fault places 3 to 5, apart from the 1 and 2 of the plain text line, so a report tells which
// call failed.
void line(Console& console, std::string_view label, double value) {
  console.printerText(label, place(3));
  console.printerNumber(value, place(4));
  console.printerNewline(place(5));
}

}  // namespace

void printReport(Console& console, const DesignState& s) {
  console.clearScreen();
  line(console, blankLine);
  console.clearScreen();

  line(console, heading);
  line(console, rule);
  // The cut applies to the stored float: a delta just below 0.16 prints as .15, while 0.2f lies
  // just above 0.2 and prints as .2.
  line(console, "      Диаметр разрядной трубки,     см    d =", truncateDecimals(s.D, 2));
  line(console, "      Длина разрядной трубки,       см    L =", truncateDecimals(s.L, 1));
  line(console, "      Давление газа,          мм рт.ст.   p =", truncateDecimals(s.p, 1));
  line(console, "      Мольная доля неона                  б =", truncateDecimals(s.delta, 2));
  line(console, "      Ток разряда,                  мА   Iр =", truncateDecimals(s.Ir, 1));
  line(console, "      Kоэффициент усиления,       1/см Kmax =", truncateDecimals(s.Kmax, 4));
  line(console, rule);
  // The resonator inputs go out as entered, uncut.
  line(console, "      Радиус глухого зеркала,        м   R1 =", s.R1);
  line(console, "      Радиус выходного зеркала,      м   R2 =", s.R2);
  line(console, "      Длина резонатора,             см   Lr =", s.Lr);
  line(console, rule);

  if (isMultimode(s)) {
    // The multimode beam spreads half as much again; its divergence leads.
    line(console, "                         Режим многомодовый");
    // The product is formed in double before the cut: a theta of 0.65 gives just under 0.975 and
    // prints as .97.
    line(console,
         "      Угол расходимости пучка,           мрад  Q =", truncateDecimals(1.5 * s.theta, 2));
    line(console, "      Диаметр пучка ,                см  Dп =", truncateDecimals(s.Dp, 2));
  } else {
    line(console, "                         Режим одномодовый");
    line(console, "      Диаметр пучка ,                см  Dп =", truncateDecimals(s.Dp, 2));
    line(console, "      Угол расходимости пучка,      мрад  Q =", truncateDecimals(s.theta, 2));
  }
  line(console, "      Мощность излучения,            мВт  P =", truncateDecimals(s.P, 2));
  // Four decimals are kept, so a T2 below 0.0001 prints as 0.
  line(console, "      Коэффициент пропускания зеркала    Т2 =", truncateDecimals(s.T2, 4));
  line(console, "      Количество продольных мод           N =", s.N);

  line(console, rule);
  line(console, "      Напряжение на трубке,        В   Uтр =", truncateDecimals(s.Utr, 1));
  line(console, "      Мощность накачки,           Вт   Pн  =", truncateDecimals(s.Pn, 2));
  // The efficiency goes out in percent.
  line(console,
       "      К П Д,                       %       =", truncateDecimals(100.0 * s.efficiency, 3));
  // Computed again from Ir because the state does not hold it. The double is cut unrounded: 7.2f
  // gives just below 24 and prints 23.9, where the screen shows 24.0.
  line(console,
       "      Площадь катода,             см2  Fk  =", truncateDecimals(cathodeArea(s.Ir), 1));
}

}  // namespace hene
