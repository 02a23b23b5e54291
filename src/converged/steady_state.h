#pragma once
// The steady state of the modes at one output coupling: the intensities J >= 0
// (one per entry of the comb: the sum over its modes at +f and -f) at which
// every mode that oscillates has its saturated gain at the threshold and every
// other mode at most there. They are the unique minimiser of the convex
//   Phi(J) = g_th sum J_p - (gainNorm/a^2) integral_0^2 e^(-t^2) ln(1 + H(t)) dt,
//   H(t) = sum J_p h_p(t), h_p the hole pair of entry p,
// whose gradient is g_th minus the saturated gains. Found by Newton's method on
// the entries not held at zero (projected, with an ε-binding set) and a
// backtracking line search on Phi; it stops on the residual of the optimality
// conditions, since near the minimum the decrease of Phi is lost in rounding.

#include <vector>

#include "converged/line_rule.h"
#include "converged/node_sums.h"

namespace hene {

struct SteadyProblem {
  const LineRule* rule = nullptr;
  const double* holes = nullptr;  // count rows of rule->stride: the hole pairs
  int count = 0;                  // entries
  double gainScale = 0;           // gainNorm / a^2
  double thresholdGain = 0;       // g_th, 1/cm
};

enum class SteadyOutcome { Settled, NotConverging };

class SteadyState {
 public:
  // The residual the steady state is settled to, relative to the threshold.
  static constexpr double tolerance = 1e-12;
  // Newton iterations before the settling counts as not converging: warm
  // starts take two or three, a cold start of many modes some twenty.
  static constexpr int defaultIterationLimit = 200;

  explicit SteadyState(int iterationLimit = defaultIterationLimit)
      : iterationLimit_(iterationLimit) {}

  // J is the start on entry (resized to the problem, negative values raised
  // to 0) and the steady state on return when Settled.
  SteadyOutcome settle(const SteadyProblem& problem, std::vector<double>& J);

  // Newton iterations of the last settle.
  int iterations() const { return iterations_; }
  // The saturated gain per cm of every entry at the last J (after settle).
  const std::vector<double>& saturatedGains() const { return saturated_; }

  // After a settle: how the steady state moves with the threshold, dJ/dg_th
  // (with the Hessian of the last Newton step, the entries at 0 held there;
  // all 0 when no step was needed). A start for a nearby threshold.
  void thresholdTangent(const std::vector<double>& J, std::vector<double>& tangent);

 private:
  static const double* row(const SteadyProblem& problem, int p);
  void gradient(const SteadyProblem& problem);
  bool newtonDirection(const SteadyProblem& problem, const std::vector<double>& J);
  bool dampedStep(const std::vector<double>& J);
  bool solveKept(const std::vector<double>& J);
  // How a line search ended: the whole step, one to where an entry reaches
  // 0, a shortened one, or none that lowers Phi.
  enum class Step { Whole, ToABound, Shortened, None };
  Step lineSearch(const SteadyProblem& problem, const std::vector<double>& J);

  int iterationLimit_;
  const NodeSums& sums_ = nodeSums();
  int iterations_ = 0;
  double damping_ = 0;
  std::vector<double> H_, dH_, u_, v_;                            // per node
  std::vector<double> saturated_, residual_, direction_, trial_;  // per entry
  std::vector<char> binding_;
  std::vector<double> breakpoints_;
  std::vector<int> free_, kept_;
  std::vector<double> hessian_, scaledRows_, freeRows_, diagonal_, unscaled_, step_;
};

}  // namespace hene
