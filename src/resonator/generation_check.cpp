#include "resonator/generation_check.h"

#include "console/console.h"
#include "frame/change_inputs_menu.h"
#include "frame/design_state.h"
#include "resonator/resonator_texts.h"

namespace hene {

bool generationHolds(const DesignState& state) {
  return (double(state.Kmax) * 2) * state.L > state.loss00;
}

std::optional<NavigationState> checkGeneration(Console& console, const DesignState& state) {
  if (generationHolds(state)) return std::nullopt;
  // No clearing and no cursor move: the line follows the last input line.
  console.printText(resonator_text::kNoGeneration);
  console.printNewline();
  return changeInputsMenu(console);
}

}  // namespace hene
