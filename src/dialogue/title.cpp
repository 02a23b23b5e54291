#include "dialogue/title.h"

#include "console/console.h"

namespace hene {

constexpr FaultPlaces place{11};  // this file's number in the fault report (README)

NavigationState showTitle(Console& console) {
  console.clearScreen();
  console.showAt({4, 10}, "П Р О Г Р А М М А   Р А С Ч Е Т А  Не-Ne  Л А З Е Р А");
  console.askAt(7, 14, "Нажмите ENTER", place(2));
  return NavigationState::Discharge;
}

}  // namespace hene
