#pragma once
// The one place the studies read a design's output power from: the model
// asked for, its regime and the figures a search ranks designs by. Every
// objective, constraint and tolerance count reads them here, so a second
// model of the power needs only this function taught.

#include <optional>
#include <string_view>

#include "design/design_inputs.h"

namespace hene {

struct DesignResult;
enum class PowerModel { Dialogue };

// The model the studies use unless told otherwise.
inline constexpr PowerModel kStudyModel = PowerModel::Dialogue;

std::optional<PowerModel> powerModelNamed(std::string_view name);
std::string_view powerModelName(PowerModel model);

struct PowerFigures {
  bool lases = false;   // the model gives a power (> 0) and the electrics are worked out
  bool single = false;  // in the single-mode (TEM00 only) regime
  double P = 0;         // mW
  double T2 = 0;        // output coupling, fraction
  double N = 0;         // longitudinal modes
  double efficiency = 0;
  double Pmin = 0;  // mW, the least while the modes drift (P where the model has no drift)
};

// The design run so that `model`'s figures are there.
DesignResult runDesignWith(const DesignInputs& inputs, PowerModel model);

PowerFigures powerFigures(const DesignResult& result, PowerModel model);

}  // namespace hene
