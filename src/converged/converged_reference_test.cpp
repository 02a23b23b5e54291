// The converged model against a reference of its own definition, written apart
// from the model's code: the line integrals over the whole of [-2, 2] on a rule
// some ten times as fine, the steady state by the classical active-set
// method, every one of the 64 midpoints and a plain golden-section search.
// Slow, and plain on purpose.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "converged/converged_power.h"
#include "stage/design_state.h"
#include "stage/power_physics.h"

namespace hene {
namespace {

namespace physics = power_physics;

// The 10-point Gauss–Legendre rule as the tables give it.
constexpr double tableNodes[] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                                 0.8650633666889845, 0.9739065285171717};
// Entry i serves both +tableNodes[i] and -tableNodes[i]. The five sum to 1, so the ten points
// together weigh 2, the length of [-1, 1].
constexpr double tableWeights[] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                                   0.1494513491505806, 0.0666713443086881};

// The line in scaled frequency: an offset over the Doppler width times sqrt(ln 2), so that the
// Gaussian is exp(-x^2). The mode spacing and the homogeneous width a use the same unit, and
// everything below works in it.
struct ReferenceLine {
  explicit ReferenceLine(const DesignState& s) {
    const double sqrtLn2 = std::sqrt(std::log(2.0));
    a = sqrtLn2 * physics::homogeneousWidth(s.p) / physics::dopplerWidth;
    spacing = physics::speedOfLight / s.Lr / physics::dopplerWidth * sqrtLn2;
    // Panels are at most a/2 wide, so the Lorentzian of half-width a is resolved by at least 20
    // nodes per a. For a = 0.133, 4 / 0.0665 = 60.2 gives 61 panels and 610 nodes.
    const int panels = int(std::ceil(4 / (a / 2)));
    const double width = 4.0 / panels;
    for (int panel = 0; panel < panels; ++panel) {
      for (int i = 0; i < 5; ++i) {
        for (const double side : {-1.0, 1.0}) {
          // Maps a node from [-1, 1] into its panel. Taking both signs keeps the whole set of
          // nodes symmetric about 0, which the steady state relies on when it uses one hole of a
          // pair in place of their mean.
          const double x = -2 + (panel + 0.5) * width + side * tableNodes[i] * width / 2;
          t.push_back(x);
          // The Gaussian is folded into the weight, so later sums need only the Lorentzian and the
          // saturation.
          w.push_back(tableWeights[i] * width / 2 * std::exp(-x * x));
        }
      }
    }
    // Makes the unsaturated gain on the line centre equal to Kmax. It has to come last, because
    // unsaturated() reads a, t and w.
    gainNorm = s.Kmax / unsaturated(0);
  }
  // Not normalised: the peak is 1 / a^2. The holes multiply by a^2 to bring it to 1, and Phi
  // divides by a^2 to match.
  double lorentz(double u) const { return 1 / (a * a + u * u); }
  double unsaturated(double x) const {
    double sum = 0;
    for (std::size_t k = 0; k < t.size(); ++k) sum += w[k] * lorentz(x - t[k]);
    return sum;
  }
  double a, spacing, gainNorm;
  std::vector<double> t, w;
};

// The steady state at one coupling, the comb at phase 0: J_0 for the centre,
// J_p for the pair at +-p spacings.
class ReferenceSteadyState {
 public:
  // `threshold` is the gain per unit length that balances the losses. It must be positive: the
  // loop ends only when the unsaturated gain falls below it, and that gain is positive at every
  // offset. Stopping at the first mode below is enough because the gain falls away from the
  // centre.
  ReferenceSteadyState(const ReferenceLine& line, double threshold) : line_(line), g_(threshold) {
    for (int p = 0;; ++p) {
      if (line.gainNorm * line.unsaturated(p * line.spacing) < threshold) break;
      offsets_.push_back(p * line.spacing);
    }
    // The Lorentzian of each mode at -f at every node, and the two holes of the pair.
    const double a2 = line.a * line.a;
    // These tables depend only on the mode and the node, so they are built once and reused by
    // every iteration. J_p is the intensity of the pair together, which digs the same two holes as
    // a single mode of that intensity. For the centre mode the two holes coincide, giving 2 a^2
    // times the Lorentzian.
    for (const double f : offsets_) {
      std::vector<double> below, pair;
      for (const double t : line.t) {
        below.push_back(line.lorentz(f - t));
        pair.push_back(a2 * (line.lorentz(f - t) + line.lorentz(f + t)));
      }
      lorentz_.push_back(below);
      holePairs_.push_back(pair);
    }
  }
  int candidates() const { return int(offsets_.size()); }
  int sideModes() const { return std::max(0, candidates() - 1); }

  // From J (resized to the candidates); false if it does not settle.
  bool settle(std::vector<double>& J) const {
    // Minimises the convex Phi over J >= 0 by Newton steps on the active modes. At the minimum
    // each active mode has gain equal to threshold (r = 0) and each inactive one has no gain above
    // it (r >= 0), which is the steady state.
    const int n = candidates();
    // The incoming J is a warm start: modes new to this coupling begin at 0, and those no longer
    // candidates are cut off. With an empty J no mode is active, so the first pass takes in the
    // modes above threshold together.
    J.resize(n, 0.0);
    std::vector<bool> active(n);
    for (int p = 0; p < n; ++p) active[p] = J[p] > 0;
    for (int iteration = 0; iteration < 2000; ++iteration) {
      const std::vector<double> r = residuals(J);
      double worst = 0;
      for (int p = 0; p < n; ++p) {
        // Inactive modes are left out here, since a positive residual is legitimate for them.
        if (active[p]) worst = std::max(worst, std::fabs(r[p]));
      }
      if (worst <= 1e-13 * g_) {
        // Settled on the active set: take in every mode whose gain lies above.
        bool added = false;
        for (int p = 0; p < n; ++p) {
          if (!active[p] && r[p] < -1e-13 * g_) active[p] = added = true;
        }
        if (!added) return true;
      }
      std::vector<int> set;
      for (int p = 0; p < n; ++p) {
        if (active[p]) set.push_back(p);
      }
      std::vector<double> d = newtonStep(J, r, set);
      // A mode just taken in that the step would push below 0 goes out again.
      bool dropped = false;
      for (std::size_t i = 0; i < set.size(); ++i) {
        // With several modes taken in at once, some may be suppressed by the holes of the others.
        // Left in the set, such a mode would make the longest allowed step 0 and stall the
        // iteration.
        if (J[set[i]] == 0 && d[i] < 0) active[set[i]] = false, dropped = true;
      }
      if (dropped) continue;
      double longest = 1;
      int blocking = -1;
      for (std::size_t i = 0; i < set.size(); ++i) {
        // Shortens the step to where the first intensity reaches 0. For J = 2 and d = -4 the limit
        // is 0.5, and that mode becomes the blocking one.
        if (d[i] < 0 && -J[set[i]] / d[i] < longest) longest = -J[set[i]] / d[i], blocking = set[i];
      }
      const double before = phi(J);
      double slope = 0;
      // The derivative of Phi along d, negative for a Newton step on a convex function away from
      // the minimum.
      for (std::size_t i = 0; i < set.size(); ++i) slope += r[set[i]] * d[i];
      double alpha = longest;
      std::vector<double> next = J;
      // Halves the step until Phi falls by a small share of what the slope promises. The 1e-13
      // term allows for rounding, as near the minimum the true decrease is smaller than the error
      // of Phi itself.
      for (;; alpha /= 2) {
        for (std::size_t i = 0; i < set.size(); ++i)
          next[set[i]] = std::max(0.0, J[set[i]] + alpha * d[i]);
        if (phi(next) <= before + 1e-4 * alpha * slope + 1e-13 * scale(J) || alpha < 1e-30) break;
      }
      // The exact comparison is sound: alpha is a copy of longest and changes only by halving.
      // Setting 0 outright keeps a rounding remainder from leaving the mode barely alive.
      if (alpha == longest && blocking >= 0) next[blocking] = 0, active[blocking] = false;
      J = next;
    }
    return false;
  }

 private:
  std::vector<double> holes(const std::vector<double>& J) const {
    std::vector<double> H(line_.t.size(), 0.0);
    for (std::size_t p = 0; p < J.size(); ++p) {
      for (std::size_t k = 0; k < H.size(); ++k) H[k] += J[p] * holePairs_[p][k];
    }
    return H;
  }
  // Threshold less saturated gain for each mode, which is also the gradient of Phi. Only the
  // Lorentzian at f - t is summed: nodes, weights and holes are symmetric in t, so the mirrored
  // half would give the same value.
  std::vector<double> residuals(const std::vector<double>& J) const {
    const std::vector<double> H = holes(J);
    std::vector<double> r(J.size());
    for (std::size_t p = 0; p < J.size(); ++p) {
      double sum = 0;
      for (std::size_t k = 0; k < H.size(); ++k) sum += line_.w[k] * lorentz_[p][k] / (1 + H[k]);
      r[p] = g_ - line_.gainNorm * sum;
    }
    return r;
  }
  // The function whose minimum is the steady state. The division by 2 is there because each entry
  // of holePairs_ carries two holes while the residual counts one. log1p keeps small holes
  // accurate.
  double phi(const std::vector<double>& J) const {
    const std::vector<double> H = holes(J);
    double sum = 0, total = 0;
    for (std::size_t k = 0; k < H.size(); ++k) sum += line_.w[k] * std::log1p(H[k]);
    for (const double value : J) total += value;
    return g_ * total - line_.gainNorm / (line_.a * line_.a) / 2 * sum;
  }
  // The size of the two terms of Phi before they cancel, hence the measure of its rounding error.
  // Phi alone could be close to 0 and would understate it.
  double scale(const std::vector<double>& J) const {
    double total = 0;
    for (const double value : J) total += value;
    return g_ * total + std::fabs(phi(J) - g_ * total);
  }
  // Solves the Hessian of Phi on `set` against -r by elimination.
  std::vector<double> newtonStep(const std::vector<double>& J, const std::vector<double>& r,
                                 const std::vector<int>& set) const {
    const std::size_t m = set.size();
    const std::vector<double> H = holes(J);
    std::vector<std::vector<double>> M(m, std::vector<double>(m + 1, 0.0));
    for (std::size_t k = 0; k < H.size(); ++k) {
      // The derivative of 1 / (1 + H) brings the square; the minus signs of the gain and of this
      // derivative cancel, so the entries are positive.
      const double weight = line_.gainNorm * line_.w[k] / ((1 + H[k]) * (1 + H[k]));
      for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < m; ++j)
          M[i][j] += weight * lorentz_[set[i]][k] * holePairs_[set[j]][k];
      }
    }
    for (std::size_t i = 0; i < m; ++i) M[i][m] = -r[set[i]];
    // Gauss–Jordan with partial pivoting: each column is cleared above and below the pivot, so no
    // back substitution follows. The right-hand side is column m and moves with its row in a swap.
    for (std::size_t c = 0; c < m; ++c) {
      std::size_t pivot = c;
      for (std::size_t i = c + 1; i < m; ++i) {
        if (std::fabs(M[i][c]) > std::fabs(M[pivot][c])) pivot = i;
      }
      std::swap(M[c], M[pivot]);
      for (std::size_t i = 0; i < m; ++i) {
        if (i == c) continue;
        const double factor = M[i][c] / M[c][c];
        for (std::size_t j = c; j <= m; ++j) M[i][j] -= factor * M[c][j];
      }
    }
    std::vector<double> d(m);
    for (std::size_t i = 0; i < m; ++i) d[i] = M[i][m] / M[i][i];
    return d;
  }

  // Held by reference, so the line must outlive this object.
  const ReferenceLine& line_;
  double g_;
  std::vector<double> offsets_;
  std::vector<std::vector<double>> lorentz_, holePairs_;
};

struct ReferenceOptimum {
  bool tooManyModes = false;
  double T2 = 0, P = 0;
  int modesAboveThreshold = 0;  // at T2
};

// P at the 64 midpoints, then golden sections between the midpoints beside the best.
ReferenceOptimum referenceOptimum(const ReferenceLine& line, const DesignState& s,
                                  double cavityLoss, double area) {
  ReferenceOptimum optimum;
  // At this coupling the threshold reaches the unsaturated gain on the line centre, so the search
  // stays below it.
  const double T2max = physics::roundTripGain(s.Kmax, s.L) - cavityLoss;
  std::vector<double> J;
  auto P = [&](double T2) {
    // Converts the loss of a round trip, coupling included, into gain per unit length over the two
    // passes of the tube.
    const ReferenceSteadyState steady(line, (T2 + cavityLoss) / (2 * s.L));
    if (steady.sideModes() > 200) optimum.tooManyModes = true;
    EXPECT_TRUE(steady.settle(J)) << T2;
    double total = 0;
    for (const double value : J) total += value;
    return physics::saturationIntensity(s.p) * T2 * total * area * 1000;
  };
  const double step = T2max / 64;
  int best = 0;
  double bestP = -1;
  for (int i = 0; i < 64; ++i) {
    const double value = P((i + 0.5) * step);
    // The strict comparison keeps the first of equal midpoints.
    if (value > bestP) bestP = value, best = i;
  }
  // Spans the two neighbouring midpoints, clamped to the range: for best = 0 the lower end would
  // be -0.5 steps and becomes 0, for best = 63 the upper would be 64.5 steps and becomes T2max.
  double lo = std::max(0.0, (best - 0.5) * step), hi = std::min(T2max, (best + 1.5) * step);
  const double shrink = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - shrink * (hi - lo), x2 = lo + shrink * (hi - lo);
  double P1 = P(x1), P2 = P(x2);
  // Each pass leaves 0.618 of the interval and costs one new P. From two steps, 2/64 of T2max,
  // down to 1e-7 of it takes 27 passes.
  while (hi - lo >= 1e-7 * T2max) {
    if (P1 >= P2) {
      // The order matters: x2 and P2 take over the old x1 and P1 before these are computed anew
      // from the moved end.
      hi = x2, x2 = x1, P2 = P1, x1 = hi - shrink * (hi - lo), P1 = P(x1);
    } else {
      lo = x1, x1 = x2, P1 = P2, x2 = lo + shrink * (hi - lo), P2 = P(x2);
    }
  }
  optimum.T2 = P1 >= P2 ? x1 : x2;
  optimum.P = std::max(P1, P2);
  optimum.modesAboveThreshold =
      2 * ReferenceSteadyState(line, (optimum.T2 + cavityLoss) / (2 * s.L)).candidates() - 1;
  return optimum;
}

// The whole definition: the TEM00 optimum, the regime there, the multimode one.
struct ReferenceResult {
  bool multimode = false;
  ReferenceOptimum optimum;
};

ReferenceResult reference(const DesignState& s) {
  const ReferenceLine line(s);
  const double bore = physics::boreCrossSection(s.D);
  ReferenceResult result;
  result.optimum = referenceOptimum(line, s, physics::tem00CavityLoss(s.G, s.loss00),
                                    std::min(double(s.modeArea), bore));
  // The coupling stays that of the TEM00 optimum for both ratios, even if the multimode search
  // then replaces the optimum.
  const double T2 = result.optimum.T2, gain = physics::roundTripGain(s.Kmax, s.L);
  const double ratio00 = gain / physics::totalLoss(s.G, s.loss00, T2);
  const double ratio01 = gain / physics::totalLoss(s.G, s.loss01, T2);
  // A natural logarithm inside a power of ten, as the criterion has it. For ratio00 = 1 the bound
  // is 10^0.05 = 1.12, for ratio00 = e it is 10^0.37 = 2.34; at or above the bound the regime is
  // multimode.
  result.multimode = std::pow(10, std::log(ratio00) * 0.32 + 0.05) <= ratio01;
  if (result.multimode) {
    result.optimum =
        referenceOptimum(line, s, physics::multimodeCavityLoss(s.G, s.loss00, s.loss01),
                         std::min(physics::multimodeArea(s.modeArea), bore));
  }
  return result;
}

DesignState design(float p, float Kmax, float L, float Lr, float D, float loss00, float loss01,
                   float modeArea, float G) {
  DesignState s;
  s.p = p, s.Kmax = Kmax, s.L = L, s.Lr = Lr, s.D = D;
  s.loss00 = loss00, s.loss01 = loss01, s.modeArea = modeArea, s.G = G;
  return s;
}

// Both mode counts are odd, the centre mode plus whole pairs. They differ because a mode above the
// unsaturated threshold can still be held off by the holes of the others.
struct Case {
  const char* what;
  DesignState state;
  int aboveThreshold;  // modes at the optimum coupling, of the reference
  int oscillating;     // of them, N of the model
  bool multimode;
};

TEST(ConvergedReference, AgreesOnPowerAndCoupling) {
  const Case cases[] = {
      {"one mode", design(2.0f, 0.0015f, 15, 17, 0.15f, 0.005f, 0.05f, 0.003f, 0.5f), 3, 1, false},
      {"the jump example",
       design(1.5f, 0.00186266f, 50, 60, 0.2f, 0.0148039f, 0.104313f, 0.00952038f, 1), 9, 7, false},
      {"multimode", design(1.8f, 0.0025f, 60, 70, 0.25f, 0.008f, 0.012f, 0.01f, 1), 11, 7, true},
      {"gain just above the loss", design(1.5f, 0.0011f, 50, 60, 0.2f, 0.09f, 0.2f, 0.01f, 1), 1, 1,
       false},
      {"some fifty modes", design(2.5f, 0.0012f, 240, 250, 0.3f, 0.004f, 0.04f, 0.01f, 0.3f), 57,
       19, false},
      {"over a hundred modes", design(2.0f, 0.0015f, 680, 700, 0.3f, 0.004f, 0.05f, 0.01f, 0.5f),
       137, 29, true},
  };
  for (const Case& c : cases) {
    const ConvergedPower model = convergedPower(c.state);
    const ReferenceResult expected = reference(c.state);
    ASSERT_EQ(model.verdict, ConvergedVerdict::Lasing) << c.what;
    EXPECT_EQ(model.multimode, c.multimode) << c.what;
    EXPECT_EQ(expected.multimode, c.multimode) << c.what;
    EXPECT_EQ(expected.optimum.modesAboveThreshold, c.aboveThreshold) << c.what;
    EXPECT_EQ(model.N, c.oscillating) << c.what;
    EXPECT_NEAR(model.P, expected.optimum.P, 1e-9 * expected.optimum.P) << c.what;
    // Looser than the power: near a smooth maximum P changes only with the square of an error in
    // T2, so comparing powers fixes the coupling less sharply.
    EXPECT_NEAR(model.T2, expected.optimum.T2, 1e-6) << c.what;
  }
}

// A resonator of 9 m holds nearly 200 modes on each side above threshold at the
// smallest coupling, one of 9.5 m more: the model's limit.
TEST(ConvergedReference, AtTheLimitOfTheModes) {
  const DesignState within = design(2.0f, 0.0015f, 880, 900, 0.3f, 0.004f, 0.05f, 0.01f, 0.5f);
  const ConvergedPower model = convergedPower(within);
  ASSERT_EQ(model.verdict, ConvergedVerdict::Lasing);
  ASSERT_TRUE(model.multimode);
  const ReferenceLine line(within);
  const double loss = physics::multimodeCavityLoss(within.G, within.loss00, within.loss01);
  const double T2max = physics::roundTripGain(within.Kmax, within.L) - loss;
  // T2max / 128 is the first of the 64 midpoints, half a step. The threshold is lowest there among
  // the midpoints, so the modes are most numerous.
  EXPECT_LE(ReferenceSteadyState(line, (T2max / 128 + loss) / (2 * within.L)).sideModes(), 200);
  // Checks the power at the model's own coupling with one steady state, in place of a whole search
  // with this many modes. J starts empty, so nothing is carried over from the model.
  const ReferenceSteadyState steady(line, (model.T2 + loss) / (2 * within.L));
  std::vector<double> J;
  ASSERT_TRUE(steady.settle(J));
  double total = 0;
  for (const double value : J) total += value;
  const double area =
      std::min(physics::multimodeArea(within.modeArea), physics::boreCrossSection(within.D));
  const double P = physics::saturationIntensity(within.p) * model.T2 * total * area * 1000;
  EXPECT_NEAR(model.P, P, 1e-9 * P);

  const DesignState beyond = design(2.0f, 0.0015f, 930, 950, 0.3f, 0.004f, 0.05f, 0.01f, 0.5f);
  EXPECT_EQ(convergedPower(beyond).verdict, ConvergedVerdict::TooManyModes);
  const ReferenceLine longer(beyond);
  // The TEM00 loss this time, since the TEM00 search runs first and already meets the limit before
  // a regime is decided.
  const double loss00 = physics::tem00CavityLoss(beyond.G, beyond.loss00);
  const double T2max00 = physics::roundTripGain(beyond.Kmax, beyond.L) - loss00;
  EXPECT_GT(ReferenceSteadyState(longer, (T2max00 / 128 + loss00) / (2 * beyond.L)).sideModes(),
            200);
}

}  // namespace
}  // namespace hene
