#pragma once
// The one place the studies read a design's output power from: the model
// asked for, its regime and the figures a search ranks designs by. Every
// objective, constraint and tolerance count reads them here, so a second
// model of the power needs only this function taught.

#include <optional>
#include <string>
#include <string_view>

#include "design/design_inputs.h"
#include "design/power_model.h"

namespace hene {

struct DesignResult;

// The model the studies use unless told otherwise: a search or a derivative
// on the dialogue's power, with its jumps between neighbouring designs, is
// misled.
inline constexpr PowerModel kStudyModel = PowerModel::Converged;

struct PowerFigures {
  bool lases = false;   // the model gives a power (> 0) and the electrics are worked out
  bool single = false;  // in the single-mode (TEM00 only) regime
  double P = 0;         // mW
  double T2 = 0;        // output coupling, fraction
  double N = 0;         // longitudinal modes
  double efficiency = 0;
  double Pmin = 0;  // mW, the least while the modes drift (P where the model has no drift)
};

// The model a study ranks by, from --model (or model=) as typed: dialogue or
// converged, the default without one. Throws InputError.
PowerModel studyModelFrom(const std::optional<std::string>& text);

// What a study runs each design with to rank it by `model`: with the converged
// model the dialogue's figures come along (they cost a small part of it), so
// that every table and report of a study shows both.
constexpr PowerModel studyRunModel(PowerModel model) {
  return runsConverged(model) ? PowerModel::Both : PowerModel::Dialogue;
}

// The converged model's columns of a study's tables (result_csv), where it runs.
std::string studyConvergedHeader(PowerModel model);

// The design run so that `model`'s figures are there.
DesignResult runDesignWith(const DesignInputs& inputs, PowerModel model);

PowerFigures powerFigures(const DesignResult& result, PowerModel model);

// One model's figures of a design in words, each number in the fewest digits
// that read back the same: "P 14.68 mW, T2 0.0337, N 7, efficiency 0.00046";
// the converged model's with "(14.68 to 14.73 mW as the modes drift)" after P;
// where the model gives no power, its verdict.
std::string modelFiguresText(const DesignResult& result, PowerModel model);

// The model a study runs beside the one it ranks by, if any.
std::optional<PowerModel> otherStudyModel(PowerModel model);

}  // namespace hene
