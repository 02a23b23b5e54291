/*
 * Gathers the texts and flags of a design's record from the result, each model's words under its
 * own members.
 */
#include "design/design_record.h"

#include "design/design_fit.h"
#include "design/design_report.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene {

DesignWords designWords(const DesignResult& result) {
  DesignWords words;
  words.model = powerModelName(result.model);
  words.verdict = verdictName(result.verdict);
  // Left empty for an accepted design, which the JSON writes as null.
  if (result.verdict != DesignVerdict::Accepted) words.stoppedAt = stageName(stoppingStage(result));
  words.reason = stopReason(result);
  words.regime = regimeName(result);
  if (result.verdict == DesignVerdict::Fault) words.fault = result.fault;
  words.converged = runsConverged(result.model);
  words.verdictc = convergedVerdictName(result);
  words.regimec = convergedRegimeName(result);
  // The fault number is taken only when the model ran and ended in a fault; otherwise the optional
  // stays empty.
  if (result.converged.ran && result.converged.verdict == DesignVerdict::Fault)
    words.faultc = result.converged.fault;
  words.physical = runsPhysical(result.model);
  words.verdicth = physicalVerdictName(result);
  words.regimeh = physicalRegimeName(result);
  if (result.physical.ran && result.physical.verdict == DesignVerdict::Fault)
    words.faulth = result.physical.fault;
  words.whyNotBuildable = unbuildableReason(result.inputs);
  // Derived from the reason, so the flag and the text cannot disagree.
  words.buildable = words.whyNotBuildable.empty();
  return words;
}

}  // namespace hene
