#include "converged/mode_drift.h"

#include <algorithm>
#include <map>

namespace hene {

namespace {

// The intensity of every mode j at one phase: an entry's J shared equally
// by its modes at +f and -f. How it is shared is no part of the steady state
// (the two modes burn the same holes), and the modes part unequally as soon
// as the comb moves, so a shared intensity is no point to extrapolate from.
class ModeIntensities {
 public:
  ModeIntensities() = default;
  ModeIntensities(const ModeComb& comb, const std::vector<double>& J) {
    for (std::size_t p = 0; p < J.size(); ++p) {
      const CombEntry& entry = comb.entries[p];
      lowest_ = std::min(lowest_, entry.minusMode == CombEntry::noMode ? 0 : entry.minusMode);
      highest_ = std::max(highest_, entry.plusMode == CombEntry::noMode ? 0 : entry.plusMode);
    }
    const int span = highest_ - lowest_ + 1;
    intensity_.assign(std::size_t(span), 0.0);
    own_.assign(intensity_.size(), false);
    for (std::size_t p = 0; p < J.size(); ++p) {
      const CombEntry& entry = comb.entries[p];
      for (const int j : {entry.plusMode, entry.minusMode}) {
        if (j == CombEntry::noMode) continue;
        intensity_[std::size_t(j - lowest_)] = J[p] / entry.modes();
        own_[std::size_t(j - lowest_)] = entry.modes() == 1;
      }
    }
  }
  // The intensity of mode j (0 where it was no candidate), and whether it
  // was the mode's own.
  bool own(int j) const { return inside(j) && own_[std::size_t(j - lowest_)]; }
  double of(int j) const { return inside(j) ? intensity_[std::size_t(j - lowest_)] : 0.0; }

 private:
  bool inside(int j) const { return j != CombEntry::noMode && j >= lowest_ && j <= highest_; }
  int lowest_ = 0, highest_ = 0;
  std::vector<double> intensity_;
  std::vector<bool> own_;
};

// The start at the next phase: each mode's intensity carried on along the
// quadratic through its last three phases (a mode keeps its index j as the
// comb moves), or along fewer where it has not had its own intensity so long.
std::vector<double> startAt(const ModeComb& comb, const std::vector<ModeIntensities>& history) {
  std::vector<double> start(comb.entries.size(), 0.0);
  auto carried = [&](int j) {
    const std::size_t depth = history.size();
    const ModeIntensities& last = history[depth - 1];
    if (!last.own(j)) return last.of(j);
    if (depth >= 3 && history[depth - 2].own(j) && history[depth - 3].own(j))
      return 3 * last.of(j) - 3 * history[depth - 2].of(j) + history[depth - 3].of(j);
    if (depth >= 2 && history[depth - 2].own(j)) return 2 * last.of(j) - history[depth - 2].of(j);
    return last.of(j);
  };
  for (std::size_t p = 0; p < start.size(); ++p) {
    const CombEntry& entry = comb.entries[p];
    for (const int j : {entry.plusMode, entry.minusMode}) {
      if (j != CombEntry::noMode) start[p] += std::max(0.0, carried(j));
    }
  }
  return start;
}

}  // namespace

DriftBand driftBand(const LineConstants& line, const Cavity& cavity, double T2,
                    double powerAtPhaseZero, const ModeComb& combAtPhaseZero,
                    const std::vector<double>& JAtPhaseZero, PowerAtCoupling& power) {
  DriftBand band;
  const double threshold = thresholdAt(line, cavity, T2);
  // P(phase) = P(1 - phase): the comb at 1 - phase is the mirror image of the
  // comb at phase, so the phases up to one half are enough.
  const int half = driftPhases / 2;
  double sum = powerAtPhaseZero;
  band.min = band.max = powerAtPhaseZero;
  std::vector<ModeIntensities> history = {ModeIntensities(combAtPhaseZero, JAtPhaseZero)};
  for (int k = 1; k <= half; ++k) {
    const ModeComb comb = buildComb(line.rule, line.gainNorm, line.spacing, double(k) / driftPhases,
                                    threshold, sideModeLimit);
    std::vector<double> J = startAt(comb, history);
    const PowerPoint point = power.evaluate(line, cavity, comb, T2, J);
    if (point.outcome != ConvergedVerdict::Lasing) {
      band.outcome = point.outcome;
      return band;
    }
    sum += k == half ? point.P : 2 * point.P;
    band.min = std::min(band.min, point.P);
    band.max = std::max(band.max, point.P);
    if (history.size() == 3) history.erase(history.begin());
    history.emplace_back(comb, J);
  }
  band.mean = sum / driftPhases;
  return band;
}

}  // namespace hene
