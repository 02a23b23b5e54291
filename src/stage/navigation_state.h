#pragma once

namespace hene {

// The next stage to run.
enum class NavigationState {
  Title,
  Discharge,
  ResonatorInput,
  ChangeInputs,
  Power,
  Electrics,
  Report,
  Finish
};

}  // namespace hene
