#include "converged/steady_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hene {

namespace {

constexpr double sufficientDecrease = 1e-4;  // of the Armijo condition
constexpr int trialLimit = 80;               // steps tried along one Newton direction
// Entries this close to 0 (in units of J) and pushed downwards are held there.
constexpr double bindingLimit = 1e-3;
constexpr double roundoff = std::numeric_limits<double>::epsilon();
constexpr double smallestDamping = 1e-10;  // the first shift of a unit diagonal

double positivePart(double x) { return x > 0 ? x : 0.0; }

// Cholesky factor of the symmetric positive definite m x m matrix A (row-major,
// lower triangle used) in place. False at a pivot that is not clearly positive
// (A has a unit diagonal).
bool cholesky(std::vector<double>& A, int m) {
  for (int j = 0; j < m; ++j) {
    double* rowJ = A.data() + std::size_t(j) * m;
    double pivot = rowJ[j];
    for (int k = 0; k < j; ++k) pivot -= rowJ[k] * rowJ[k];
    if (!(pivot > 1e-13)) return false;
    const double root = std::sqrt(pivot);
    rowJ[j] = root;
    for (int i = j + 1; i < m; ++i) {
      double* rowI = A.data() + std::size_t(i) * m;
      double sum = rowI[j];
      for (int k = 0; k < j; ++k) sum -= rowI[k] * rowJ[k];
      rowI[j] = sum / root;
    }
  }
  return true;
}

// Solves L L^T x = b in place with the factor of cholesky().
void choleskySolve(const std::vector<double>& L, int m, double* b) {
  for (int i = 0; i < m; ++i) {
    const double* row = L.data() + std::size_t(i) * m;
    double sum = b[i];
    for (int k = 0; k < i; ++k) sum -= row[k] * b[k];
    b[i] = sum / row[i];
  }
  for (int i = m - 1; i >= 0; --i) {
    double sum = b[i];
    for (int k = i + 1; k < m; ++k) sum -= L[std::size_t(k) * m + i] * b[k];
    b[i] = sum / L[std::size_t(i) * m + i];
  }
}

}  // namespace

const double* SteadyState::row(const SteadyProblem& problem, int p) {
  return problem.holes + std::size_t(p) * problem.rule->stride;
}

// The saturated gains and the residual g_th - gain of every entry at H_.
void SteadyState::gradient(const SteadyProblem& problem) {
  const std::size_t stride = problem.rule->stride;
  sums_.saturation(problem.rule->weight.data(), H_.data(), u_.data(), v_.data(), stride);
  sums_.dots(u_.data(), problem.holes, stride, problem.count, saturated_.data(), stride);
  for (int p = 0; p < problem.count; ++p) {
    saturated_[p] *= problem.gainScale;
    residual_[p] = problem.thresholdGain - saturated_[p];
  }
}

// Newton's step on the free entries, a scaled gradient step on the binding
// ones. The Hessian of Phi is gainScale times the integral of e^(-t^2) h_p h_q
// / (1 + H)^2: positive definite.
bool SteadyState::newtonDirection(const SteadyProblem& problem, const std::vector<double>& J) {
  const std::size_t stride = problem.rule->stride;
  const int n = problem.count;
  free_.clear();
  for (int p = 0; p < n; ++p) {
    if (!binding_[p]) free_.push_back(p);
  }
  const int m = int(free_.size());
  scaledRows_.resize(std::size_t(n) * stride);
  for (int p = 0; p < n; ++p)
    sums_.multiply(v_.data(), row(problem, p), scaledRows_.data() + std::size_t(p) * stride,
                   stride);
  auto curvature = [&](int p, int q) {
    return problem.gainScale *
           sums_.dot(scaledRows_.data() + std::size_t(p) * stride, row(problem, q), stride);
  };
  for (int p = 0; p < n; ++p) {
    if (binding_[p]) direction_[p] = -residual_[p] / curvature(p, p);
  }
  if (m == 0) return true;

  // Scaled to a unit diagonal, so that the pivots compare with 1.
  diagonal_.resize(m);
  unscaled_.resize(std::size_t(m) * m);
  // The free rows side by side, so that one pass takes a whole row of the Hessian.
  // Where the free entries are the leading ones (those held at 0 lie
  // outermost, as a rule), their rows already lie side by side.
  const double* freeRows = problem.holes;
  if (free_.back() != m - 1) {
    freeRows_.resize(std::size_t(m) * stride);
    for (int a = 0; a < m; ++a)
      std::copy_n(row(problem, free_[a]), stride, freeRows_.data() + std::size_t(a) * stride);
    freeRows = freeRows_.data();
  }
  for (int a = 0; a < m; ++a) {
    double* hessianRow = unscaled_.data() + std::size_t(a) * m;
    sums_.dots(scaledRows_.data() + std::size_t(free_[a]) * stride, freeRows, stride, a + 1,
               hessianRow, stride);
    for (int b = 0; b <= a; ++b) hessianRow[b] *= problem.gainScale;
    diagonal_[a] = std::sqrt(hessianRow[a]);
    if (!(diagonal_[a] > 0)) return false;
  }
  return dampedStep(J);
}

// The Newton step on the free entries. An entry at 0 that the step would push
// below 0 is held there and the step taken again without it (the projection
// would otherwise bend the step away from Newton's and the search would
// shorten it to nothing), until the step holds none such.
bool SteadyState::dampedStep(const std::vector<double>& J) {
  kept_.resize(free_.size());
  for (std::size_t a = 0; a < kept_.size(); ++a) kept_[a] = int(a);
  for (;;) {
    if (kept_.empty()) break;
    if (!solveKept(J)) return false;
    std::size_t still = 0;
    for (const int a : kept_) {
      const int p = free_[a];
      if (J[p] == 0 && direction_[p] < 0) {
        direction_[p] = 0;
      } else {
        kept_[still++] = a;
      }
    }
    if (still == kept_.size()) break;
    kept_.resize(still);
  }
  // From here on the free entries are those the step moves.
  for (std::size_t i = 0; i < kept_.size(); ++i) {
    free_[i] = free_[kept_[i]];
    diagonal_[i] = diagonal_[kept_[i]];
  }
  free_.resize(kept_.size());
  diagonal_.resize(kept_.size());
  return true;
}

// The step on the kept free entries with the Hessian (scaled to a unit
// diagonal) shifted by damping_ I. Where modes lie far closer than a line
// width apart, their hole pairs nearly coincide and the Hessian is singular to
// rounding: the bare step is noise, and a shift that keeps it within reach of
// the intensities there turns it into a step between Newton's and the
// gradient's. The shift grows where a step is too long or the line search has
// to shorten it, and shrinks again where whole steps succeed, so that Newton's
// step is left near the steady state.
bool SteadyState::solveKept(const std::vector<double>& J) {
  const int m = int(free_.size()), k = int(kept_.size());
  double largest = 0;
  for (const double value : J) largest = std::max(largest, value);
  const double reach = 100 * (1 + largest);
  for (;; damping_ = std::max(100 * damping_, smallestDamping)) {
    if (damping_ > 1e6) return false;
    hessian_.assign(std::size_t(k) * k, 0.0);
    for (int i = 0; i < k; ++i) {
      const int a = kept_[i];
      for (int j = 0; j <= i; ++j) {
        const int b = kept_[j];
        hessian_[std::size_t(i) * k + j] =
            unscaled_[std::size_t(a) * m + b] / (diagonal_[a] * diagonal_[b]);
      }
      hessian_[std::size_t(i) * k + i] += damping_;
    }
    if (!cholesky(hessian_, k)) continue;
    step_.resize(k);
    for (int i = 0; i < k; ++i) step_[i] = -residual_[free_[kept_[i]]] / diagonal_[kept_[i]];
    choleskySolve(hessian_, k, step_.data());
    bool withinReach = true;
    for (int i = 0; i < k; ++i) {
      const int p = free_[kept_[i]];
      direction_[p] = step_[i] / diagonal_[kept_[i]];
      withinReach &= std::fabs(direction_[p]) <= reach;
    }
    if (withinReach) return true;
  }
}

void SteadyState::thresholdTangent(const std::vector<double>& J, std::vector<double>& tangent) {
  tangent.assign(J.size(), 0.0);
  if (iterations_ == 0 || free_.empty()) return;
  // Along the solution, g_th - gain stays 0 on the entries that oscillate:
  // Hessian dJ = -1 dg_th.
  const int m = int(free_.size());
  step_.resize(m);
  for (int a = 0; a < m; ++a) step_[a] = -1 / diagonal_[a];
  choleskySolve(hessian_, m, step_.data());
  for (int a = 0; a < m; ++a) {
    const int p = free_[a];
    if (J[p] > 0) tangent[p] = step_[a] / diagonal_[a];
  }
}

// A step along direction_ that lowers Phi enough (Armijo, with the binding
// entries' part as the projected search has it) into trial_ and dH_.
// The steps tried: the whole step (entries that would turn negative held at
// 0), then the steps at which a free entry reaches 0, from the longest (where
// the bounds bend the step the most) to the shortest, which still lies on the
// direction; then halvings of that.
SteadyState::Step SteadyState::lineSearch(const SteadyProblem& problem,
                                          const std::vector<double>& J) {
  const int n = problem.count;
  const LineRule& rule = *problem.rule;
  const std::size_t stride = rule.stride;
  const double g = problem.thresholdGain;
  double predicted = 0;
  for (int p = 0; p < n; ++p) {
    if (!binding_[p]) predicted -= residual_[p] * direction_[p];
  }
  breakpoints_.clear();
  for (int p = 0; p < n; ++p) {
    if (!binding_[p] && J[p] > 0 && J[p] + direction_[p] < 0)
      breakpoints_.push_back(J[p] / -direction_[p]);
  }
  std::sort(breakpoints_.begin(), breakpoints_.end(), std::greater<>());
  auto stepLength = [&](int trial) {
    if (trial == 0) return 1.0;
    if (trial <= int(breakpoints_.size())) return breakpoints_[trial - 1];
    const double shortest = breakpoints_.empty() ? 1.0 : breakpoints_.back();
    return std::ldexp(shortest, int(breakpoints_.size()) - trial);
  };
  for (int trial = 0; trial < trialLimit; ++trial) {
    const double alpha = stepLength(trial);
    double required = alpha * predicted, couplingChange = 0, changeScale = 0;
    std::fill(dH_.begin(), dH_.end(), 0.0);
    for (int p = 0; p < n; ++p) {
      trial_[p] = positivePart(J[p] + alpha * direction_[p]);
      const double dJ = trial_[p] - J[p];
      if (binding_[p]) required -= residual_[p] * dJ;
      couplingChange += dJ;
      changeScale += std::fabs(dJ);
      if (dJ != 0) sums_.addScaled(dH_.data(), dJ, row(problem, p), stride);
    }
    if (changeScale == 0) continue;  // no step at all
    // Phi(trial) - Phi(J) from the changes themselves, not as the difference
    // of two values of Phi: it stays measurable much closer to the minimum.
    const LogChange gain = sums_.logChange(rule.weight.data(), dH_.data(), H_.data(), stride);
    const double change = g * couplingChange - problem.gainScale * gain.sum;
    const double noise = 64 * roundoff * (g * changeScale + problem.gainScale * gain.magnitude);
    if (change <= -sufficientDecrease * required + noise) {
      if (trial == 0) return Step::Whole;
      return trial <= int(breakpoints_.size()) ? Step::ToABound : Step::Shortened;
    }
  }
  return Step::None;
}

SteadyOutcome SteadyState::settle(const SteadyProblem& problem, std::vector<double>& J) {
  const int n = problem.count;
  const LineRule& rule = *problem.rule;
  const std::size_t stride = rule.stride;
  const double g = problem.thresholdGain;
  J.resize(n, 0.0);
  for (double& value : J) value = positivePart(value);
  damping_ = 0;
  saturated_.resize(n);
  residual_.resize(n);
  direction_.resize(n);
  trial_.resize(n);
  binding_.resize(n);
  u_.resize(stride);
  v_.resize(stride);
  dH_.resize(stride);
  H_.assign(stride, 0.0);
  for (int p = 0; p < n; ++p) {
    if (J[p] != 0) sums_.addScaled(H_.data(), J[p], row(problem, p), stride);
  }

  for (iterations_ = 0;; ++iterations_) {
    gradient(problem);
    double worst = 0, gap = 0;
    for (int p = 0; p < n; ++p) {
      const double r = residual_[p];
      worst = std::max(worst, J[p] > 0 ? std::fabs(r) : positivePart(-r));
      gap = std::max(gap, std::fabs(J[p] - positivePart(J[p] - r / g)));
    }
    if (worst <= tolerance * g) return SteadyOutcome::Settled;
    if (iterations_ >= iterationLimit_) return SteadyOutcome::NotConverging;

    const double epsilon = std::min(bindingLimit, gap);
    for (int p = 0; p < n; ++p) binding_[p] = J[p] <= epsilon && residual_[p] > 0;
    if (!newtonDirection(problem, J)) return SteadyOutcome::NotConverging;
    // Where even the Newton step cannot lower Phi (rounding, or a direction
    // the bounds bend away), the gradient scaled by the Hessian's diagonal
    // still can.
    Step step = lineSearch(problem, J);
    if (step == Step::None) {
      for (std::size_t a = 0; a < free_.size(); ++a)
        direction_[free_[a]] = -residual_[free_[a]] / (diagonal_[a] * diagonal_[a]);
      step = lineSearch(problem, J);
      if (step == Step::None) return SteadyOutcome::NotConverging;
    }
    if (step == Step::Whole) damping_ = damping_ / 10 < smallestDamping ? 0 : damping_ / 10;
    if (step == Step::Shortened) damping_ = std::max(10 * damping_, smallestDamping);
    J.swap(trial_);
    sums_.addScaled(H_.data(), 1.0, dH_.data(), stride);
  }
}

}  // namespace hene
