#include "electrics/electrics_stage.h"

#include "console/console.h"
#include "electrics/electrical_parameters.h"
#include "frame/design_state.h"

namespace hene {

NavigationState electricsStage(Console& console, DesignState& state) {
  // Everything is computed and stored before the screen changes, so a fault
  // here reports below the power results.
  const ElectricalParameters electrics =
      computeElectricalParameters(state.D, state.p, state.delta, state.Ir, state.L, state.P);
  state.Utr = electrics.Utr;
  state.Pn = electrics.Pn;
  state.efficiency = electrics.efficiency;

  console.clearScreen();
  console.showAt(2, 5, "Напряжение на трубке, В   Uтр =");
  console.showValueAt(2, 40, "####", state.Utr);
  console.showAt(4, 5, "Мощность накачки,     Вт   Pн  =");
  console.showValueAt(4, 40, "##.#", state.Pn);
  console.showAt(6, 5, "К П Д,                 %       =");
  console.showValueAt(6, 40, "#.###", 100.0 * state.efficiency);
  console.showAt(8, 5, "Площадь катода,       см2  Fk  =");
  console.showValueAt(8, 40, "###.#", cathodeArea(state.Ir));
  console.showAt(12, 5, "Для распечатки результатов введите 1");
  console.showAt(13, 5, "Для повторения расчетов введите 2");
  console.showAt(23, 5, "Для выхода в систему нажмите ENTER");

  const float answer = console.ask();
  if (answer == 1.0f) return NavigationState::Report;
  if (answer == 2.0f) return NavigationState::Title;
  return NavigationState::Finish;
}

}  // namespace hene
