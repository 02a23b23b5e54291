/*
 * Draws the title on a cleared screen and asks for ENTER; whatever the answer, Discharge comes
 * next.
 */
#include "frame/title.h"

#include "console/console.h"

namespace hene {

NavigationState showTitle(Console& console) {
  console.clearScreen();
  console.showAt(4, 10, "П Р О Г Р А М М А   Р А С Ч Е Т А  Не-Ne  Л А З Е Р А");
  console.askAt(7, 14, "Нажмите ENTER");
  return NavigationState::Discharge;
}

}  // namespace hene
