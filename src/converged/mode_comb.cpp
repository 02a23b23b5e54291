#include "converged/mode_comb.h"

#include <algorithm>
#include <cmath>

namespace hene {

int ModeComb::candidates(double thresholdGain) const {
  int count = 0;
  while (count < int(entries.size()) && entries[count].gain >= thresholdGain) ++count;
  return count;
}

int ModeComb::sideModes(int count) const {
  if (count == 0) return 0;
  const CombEntry& last = entries[count - 1];
  return std::max(last.plusSide, last.minusSide);
}

ModeComb buildComb(const LineRule& rule, double gainNorm, double spacing, double phase,
                   double lowestThreshold, int sideLimit) {
  ModeComb comb;
  comb.phase = phase;
  // The next mode outwards on each side: j = 0, 1, ... at f = (j + phase) spacing
  // >= 0, and j = -1, -2, ... at f < 0 (the centre, f = 0, counts on neither side).
  int nextPlus = 0, nextMinus = -1;
  int plusSide = 0, minusSide = 0;
  for (;;) {
    const double plusOffset = (nextPlus + phase) * spacing;
    const double minusOffset = -(nextMinus + phase) * spacing;
    CombEntry entry;
    if (plusOffset <= minusOffset) {
      entry.offset = plusOffset;
      entry.plusMode = nextPlus++;
      if (plusOffset > 0) ++plusSide;
    }
    if (minusOffset <= plusOffset) {
      entry.offset = minusOffset;
      entry.minusMode = nextMinus--;
      ++minusSide;
    }
    if (entry.modes() == 0) break;  // a spacing that is not a number
    // The entry's row in place, given back if the entry falls short.
    const std::size_t start = comb.holes.size();
    comb.holes.resize(start + rule.stride);
    double* row = comb.holes.data() + start;
    holePair(rule, entry.offset, row);
    entry.gain = gainNorm * lineIntegral(rule, row);
    if (!(entry.gain >= lowestThreshold)) {
      comb.holes.resize(start);
      break;
    }
    entry.plusSide = plusSide;
    entry.minusSide = minusSide;
    comb.entries.push_back(entry);
    if (std::max(plusSide, minusSide) > sideLimit) break;
  }
  return comb;
}

}  // namespace hene
