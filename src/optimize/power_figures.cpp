/*
 * Reduces a design's run to one set of power figures, read from the physical, the converged or the
 * dialogue's results according to the model asked for. The run has to cover that model first, as
 * runDesignWith sees to through studyRunModel, since powerFigures only reads what the run left
 * behind. The text and the list of other models build on the same choice.
 */
#include "optimize/power_figures.h"

#include "base/input_error.h"
#include "base/number_format.h"
#include "design/design_run.h"
#include "design/result_csv.h"

namespace hene {

PowerModel studyModelFrom(const std::optional<std::string>& text) {
  if (!text) return kStudyModel;
  const std::optional<PowerModel> model = powerModelNamed(*text);
  // Both and All stand for several models at once, so they give no single figure to rank by and
  // are refused like an unknown name.
  if (!model || *model == PowerModel::Both || *model == PowerModel::All) {
    throw InputError("--model '" + *text +
                     "': physical, converged or dialogue (a study ranks by one model)");
  }
  return *model;
}

std::string studyModelsHeader(PowerModel model) {
  // Converged columns come before physical ones; studyModelsCells keeps the same order, or values
  // would land under the wrong headings.
  return convergedCsvHeader(studyRunModel(model)) + physicalCsvHeader(studyRunModel(model));
}

std::string studyModelsCells(const DesignResult& result) {
  return convergedCells(result) + physicalCells(result);
}

DesignResult runDesignWith(const DesignInputs& inputs, PowerModel model) {
  return runDesign(inputs, nullptr, studyRunModel(model));
}

PowerFigures powerFigures(const DesignResult& result, PowerModel model) {
  PowerFigures figures;
  if (runsPhysical(model)) {
    const PhysicalResult& physical = result.physical;
    // Here Utr and Pn stay 0 as well, unlike in the branches below, which fill them before they
    // can return.
    if (!physical.lases()) return figures;
    const ConvergedPower& power = physical.power.power;
    figures.single = !power.multimode;
    figures.P = power.P;
    figures.T2 = power.T2;
    figures.N = power.N;
    figures.Pmin = power.driftMin;
    figures.efficiency = physical.power.efficiency;
    figures.Utr = physical.power.Utr;
    figures.Pn = physical.power.Pn;
    figures.lases = figures.P > 0;
    return figures;
  }
  // Set ahead of the early returns, so a design that does not lase still reports its electrics.
  figures.Utr = result.state.Utr;
  figures.Pn = result.state.Pn;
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
  // 1.5 is exact in a float, so the comparison matches just that factor; a different one counts as
  // single-mode.
  figures.single = s.modeFactor != 1.5f;
  figures.P = s.P;
  figures.T2 = s.T2;
  figures.N = s.N;
  figures.Pmin = s.P;
  figures.efficiency = s.efficiency;
  // P may be filled in while the electrics were not reached, so callers must test lases and not P
  // alone.
  figures.lases = result.reach.electrics && s.P > 0;
  return figures;
}

}  // namespace hene

namespace hene {

namespace {

// The fewest digits that read back the same: those of the float for a value
// stored in single precision (the dialogue's), else those of the double.
std::string figure(double value) {
  // 0.1f survives the round trip and prints as 0.1, not as 0.10000000149011612; the double 0.1
  // does not and prints from the double.
  return double(float(value)) == value ? shortest(float(value)) : shortest(value);
}

}  // namespace

std::string modelFiguresText(const DesignResult& result, PowerModel model) {
  const PowerFigures power = powerFigures(result, model);
  if (!power.lases) {
    // The verdict comes from the model asked for if it ran, else from the design's own.
    const DesignVerdict verdict =
        runsPhysical(model) && result.physical.ran     ? result.physical.verdict
        : runsConverged(model) && result.converged.ran ? result.converged.verdict
                                                       : result.verdict;
    return std::string(verdictName(verdict));
  }
  std::string text = "P " + figure(power.P) + " mW";
  if (runsPhysical(model) || runsConverged(model)) {
    // PowerFigures keeps only the least drifting power, so the greatest is read from the model's
    // own result.
    const ConvergedPower& drifting =
        runsPhysical(model) ? result.physical.power.power : result.converged.power;
    text += " (" + figure(drifting.driftMin) + " to " + figure(drifting.driftMax) +
            " mW as the modes drift)";
  }
  return text + ", T2 " + figure(power.T2) + ", N " + figure(power.N) + ", efficiency " +
         figure(power.efficiency);
}

std::vector<PowerModel> otherStudyModels(PowerModel model) {
  std::vector<PowerModel> others;
  const PowerModel run = studyRunModel(model);
  for (const PowerModel one : {PowerModel::Dialogue, PowerModel::Converged, PowerModel::Physical}) {
    const bool ran = (one == PowerModel::Dialogue && runsDialogue(run)) ||
                     (one == PowerModel::Converged && runsConverged(run)) ||
                     (one == PowerModel::Physical && runsPhysical(run));
    // Ranking by the dialogue leaves this list empty, as nothing else runs with it.
    if (ran && one != model) others.push_back(one);
  }
  return others;
}

}  // namespace hene
