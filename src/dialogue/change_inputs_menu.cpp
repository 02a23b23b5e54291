#include "dialogue/change_inputs_menu.h"

#include "console/console.h"

namespace hene {

constexpr FaultPlaces place{12};  // this file's number in the fault report (README)

NavigationState changeInputsMenu(Console& console) {
  console.printText("Для изменения D введите 1");
  console.printNewline();
  console.printText("Для изменения R1,R2,L введите 2");
  console.printNewline();
  const float answer = console.ask(place(1));
  return answer == 2.0f ? NavigationState::ResonatorInput : NavigationState::Title;
}

}  // namespace hene
