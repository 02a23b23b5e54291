/*
 * Reads the ranking figures straight from the state of a finished run. A run that stopped before
 * its power keeps the zero defaults and so does not lase.
 */
#include "optimize/power_figures.h"

#include "design/design_run.h"

namespace hene {

std::optional<PowerModel> powerModelNamed(std::string_view name) {
  if (name == "dialogue") return PowerModel::Dialogue;
  return std::nullopt;
}

std::string_view powerModelName(PowerModel) { return "dialogue"; }

DesignResult runDesignWith(const DesignInputs& inputs, PowerModel) { return runDesign(inputs); }

PowerFigures powerFigures(const DesignResult& result, PowerModel) {
  PowerFigures figures;
  if (!result.reach.power) return figures;
  const DesignState& s = result.state;
  // A factor of exactly 1.5 marks the multimode regime; any other counts as single.
  figures.single = s.modeFactor != 1.5f;
  figures.P = s.P;
  figures.T2 = s.T2;
  figures.N = s.N;
  figures.Pmin = s.P;
  figures.efficiency = s.efficiency;
  figures.lases = result.reach.electrics && s.P > 0;
  return figures;
}

}  // namespace hene
