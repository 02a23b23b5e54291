#pragma once
// The longitudinal modes of the resonator under the gain line at one phase of
// the comb: f_j = (j + phase) spacing for every whole j. Modes at +f and -f
// burn the same two holes and see the same gain, so the comb is kept as one
// entry per distinct |f|, each entry with its hole pair at every node.

#include <vector>

#include "converged/line_rule.h"

namespace hene {

struct CombEntry {
  static constexpr int noMode = 1 << 30;
  double offset = 0;       // |f|
  double gain = 0;         // unsaturated gain per cm, gainNorm S(|f|)
  int plusMode = noMode;   // j of the mode at +|f| (the centre's too), or noMode
  int minusMode = noMode;  // j of the mode at -|f|, or noMode
  int plusSide = 0;        // entries up to this one: modes at f > 0
  int minusSide = 0;       //                         and at f < 0
  int modes() const { return (plusMode != noMode) + (minusMode != noMode); }
};

struct ModeComb {
  double phase = 0;
  // By |f| ascending, that is by gain descending: the candidates at any
  // threshold are a leading run of entries.
  std::vector<CombEntry> entries;
  // entries.size() rows of rule.stride values, one hole pair per entry.
  std::vector<double> holes;

  // Entries whose unsaturated gain reaches the threshold.
  int candidates(double thresholdGain) const;
  // The larger of the two side counts over the first `count` entries.
  int sideModes(int count) const;
  const double* holeRow(int entry, const LineRule& rule) const {
    return holes.data() + std::size_t(entry) * rule.stride;
  }
};

// Every entry whose gain reaches `lowestThreshold`, searched outwards from the
// centre; the search stops at the first entry that takes a side beyond
// `sideLimit` modes (that entry is kept, so that a threshold low enough to take
// it in shows the comb overflowing).
ModeComb buildComb(const LineRule& rule, double gainNorm, double spacing, double phase,
                   double lowestThreshold, int sideLimit);

}  // namespace hene
