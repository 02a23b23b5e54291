#pragma once
// --model: which model of the output power a command computes.

#include <optional>
#include <string>

#include "design/power_model.h"

namespace CLI {
class App;
}

namespace hene {

// --model dialogue|converged|both|physical|all, `model`'s value the default (hene design,
// hene sweep).
void addModelOption(CLI::App& command, PowerModel& model);

// --model physical|converged|dialogue for a study, which ranks or
// differentiates by one model (default physical); the text is read with the study's problem.
void addStudyModelOption(CLI::App& command, std::optional<std::string>& text);

}  // namespace hene
