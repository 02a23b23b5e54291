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

}  // namespace hene
