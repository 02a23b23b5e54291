/*
 * Prints two choices at the cursor and reads a number; exactly 2 leads to ResonatorInput, whatever
 * else is read to Title.
 */
#include "frame/change_inputs_menu.h"

#include "console/console.h"

namespace hene {

NavigationState changeInputsMenu(Console& console) {
  console.printText("Для изменения D введите 1");
  console.printNewline();
  console.printText("Для изменения R1,R2,L введите 2");
  console.printNewline();
  const float answer = console.ask();
  return answer == 2.0f ? NavigationState::ResonatorInput : NavigationState::Title;
}

}  // namespace hene
