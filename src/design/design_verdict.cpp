/*
 * Turns the outcome of each partial model into the one design verdict by a search of kVerdicts,
 * where the first row with that outcome wins.
 */
#include "design/design_verdict.h"

namespace hene {

DesignVerdict verdictOf(ResonatorVerdict rejection) {
  for (const VerdictRow& row : kVerdicts)
    if (row.resonator == rejection) return row.verdict;
  // No row means that this outcome does not stop the design.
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

DesignVerdict verdictOf(PhysicalStop stop) {
  for (const VerdictRow& row : kVerdicts)
    if (row.physical == stop) return row.verdict;
  return DesignVerdict::Accepted;
}

}  // namespace hene
