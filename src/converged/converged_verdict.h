#pragma once
// How a run of the converged model ended.

namespace hene {

enum class ConvergedVerdict {
  Lasing,         // the figures hold the result
  NoGeneration,   // at no output coupling does the gain reach the loss
  TooManyModes,   // beyond sideModeLimit modes on one side above threshold
  NotConverging,  // a steady state did not settle within its iterations
};

}  // namespace hene
