#include "design/design_verdict.h"

namespace hene {

DesignVerdict verdictOf(ResonatorVerdict rejection) {
  for (const VerdictRow& row : kVerdicts)
    if (row.resonator == rejection) return row.verdict;
  return DesignVerdict::Accepted;
}

DesignVerdict verdictOf(PowerStop stop) {
  for (const VerdictRow& row : kVerdicts)
    if (row.power == stop) return row.verdict;
  return DesignVerdict::Accepted;  // the results; a refused regime is not answered headless
}

DesignVerdict verdictOf(ConvergedVerdict outcome) {
  for (const VerdictRow& row : kVerdicts)
    if (row.converged == outcome) return row.verdict;
  return DesignVerdict::Accepted;
}

std::string_view stageName(DesignStage stage) {
  switch (stage) {
    case DesignStage::Discharge:
      return "discharge";
    case DesignStage::Resonator:
      return "resonator";
    case DesignStage::Power:
      return "power";
    case DesignStage::Electrics:
      return "electrics";
  }
  return "electrics";
}

}  // namespace hene
