#pragma once
// The one place the studies read a design's output power from: the model
// asked for, its regime and the figures a search ranks designs by. Every
// objective, constraint and tolerance count reads them here, so a second
// model of the power needs only this function taught.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_inputs.h"
#include "design/power_model.h"

namespace hene {

struct DesignResult;

// The model the studies use unless told otherwise: a search or a derivative
// on the dialogue's power, with its jumps between neighbouring designs, is
// misled.
inline constexpr PowerModel kStudyModel = PowerModel::Physical;

struct PowerFigures {
  bool lases = false;   // the model gives a power (> 0) and the electrics are worked out
  bool single = false;  // in the single-mode (TEM00 only) regime
  double P = 0;         // mW
  double T2 = 0;        // output coupling, fraction
  double N = 0;         // longitudinal modes
  double efficiency = 0;
  double Pmin = 0;  // mW, the least while the modes drift (P where the model has no drift)
  // The electrics at the model's discharge (the physical model has its own).
  double Utr = 0, Pn = 0;  // V, W
};

// The model a study ranks by, from --model (or model=) as typed: physical,
// converged or dialogue, the default without one. Throws InputError.
PowerModel studyModelFrom(const std::optional<std::string>& text);

// What a study runs each design with to rank it by `model`: the models below
// it come along (they cost a small part of it), so that every table and
// report of a study shows them: all three for the physical model, both for
// the converged.
constexpr PowerModel studyRunModel(PowerModel model) {
  return runsPhysical(model)    ? PowerModel::All
         : runsConverged(model) ? PowerModel::Both
                                : PowerModel::Dialogue;
}

// The converged and the physical model's columns of a study's tables
// (result_csv), where they run.
std::string studyModelsHeader(PowerModel model);
// Their cells of a design's row.
std::string studyModelsCells(const DesignResult& result);

// The design run so that `model`'s figures are there.
DesignResult runDesignWith(const DesignInputs& inputs, PowerModel model);

PowerFigures powerFigures(const DesignResult& result, PowerModel model);

// One model's figures of a design in words, each number in the fewest digits
// that read back the same: "P 14.68 mW, T2 0.0337, N 7, efficiency 0.00046";
// the converged model's with "(14.68 to 14.73 mW as the modes drift)" after P;
// where the model gives no power, its verdict.
std::string modelFiguresText(const DesignResult& result, PowerModel model);

// The models a study runs beside the one it ranks by, in the order of the table.
std::vector<PowerModel> otherStudyModels(PowerModel model);

}  // namespace hene
