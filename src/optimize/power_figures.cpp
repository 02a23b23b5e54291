#include "optimize/power_figures.h"

#include "design/design_run.h"

namespace hene {

DesignResult runDesignWith(const DesignInputs& inputs, PowerModel model) {
  return runDesign(inputs, nullptr, model);
}

PowerFigures powerFigures(const DesignResult& result, PowerModel model) {
  PowerFigures figures;
  if (runsConverged(model)) {
    const ConvergedResult& converged = result.converged;
    if (!converged.lases()) return figures;
    figures.single = !converged.power.multimode;
    figures.P = converged.power.P;
    figures.T2 = converged.power.T2;
    figures.N = converged.power.N;
    figures.Pmin = converged.power.driftMin;
    figures.efficiency = converged.efficiency;
    figures.lases = figures.P > 0;
    return figures;
  }
  if (!result.reach.power) return figures;
  const DesignState& s = result.state;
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
