#include "converged/coupling_optimum.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hene {

namespace {

// The steady states found so far along the coupling, in ascending T2, each
// with its tangent dJ/dT2: the start for another coupling is the cubic
// through the two nearest (intensities vary smoothly with T2 between the
// kinks where a mode enters or leaves), or the tangent of the nearest beyond
// them.
class Samples {
 public:
  void add(double T2, const std::vector<double>& J, const std::vector<double>& tangent) {
    auto at = std::lower_bound(T2s_.begin(), T2s_.end(), T2);
    const auto index = at - T2s_.begin();
    T2s_.insert(at, T2);
    Js_.insert(Js_.begin() + index, J);
    tangents_.insert(tangents_.begin() + index, tangent);
  }

  std::vector<double> startAt(double T2) const {
    if (T2s_.empty()) return {};
    std::size_t above = std::size_t(std::lower_bound(T2s_.begin(), T2s_.end(), T2) - T2s_.begin());
    if (T2s_.size() == 1) return along(0, T2 - T2s_[0]);
    const std::size_t below = std::clamp<std::size_t>(above, 1, T2s_.size() - 1) - 1;
    above = below + 1;
    const double h = T2s_[above] - T2s_[below], s = (T2 - T2s_[below]) / h;
    const double s2 = s * s, s3 = s2 * s;
    const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                 h11 = s3 - s2;
    const std::size_t size = std::max(Js_[below].size(), Js_[above].size());
    std::vector<double> start(size);
    for (std::size_t p = 0; p < size; ++p) {
      start[p] =
          std::max(0.0, h00 * value(Js_[below], p) + h10 * h * value(tangents_[below], p) +
                            h01 * value(Js_[above], p) + h11 * h * value(tangents_[above], p));
    }
    return start;
  }

 private:
  static double value(const std::vector<double>& v, std::size_t p) {
    return p < v.size() ? v[p] : 0.0;
  }
  std::vector<double> along(std::size_t sample, double dT2) const {
    std::vector<double> start = Js_[sample];
    for (std::size_t p = 0; p < start.size(); ++p)
      start[p] = std::max(0.0, start[p] + dT2 * tangents_[sample][p]);
    return start;
  }

  std::vector<double> T2s_;
  std::vector<std::vector<double>> Js_, tangents_;
};

class Curve {
 public:
  Curve(const LineConstants& line, const Cavity& cavity, const ModeComb& comb,
        PowerAtCoupling& power)
      : line_(line), cavity_(cavity), comb_(comb), power_(power) {}

  // P at T2; false when the point ends the run (failure() then says why).
  bool at(double T2, PowerPoint& point) {
    std::vector<double> J = samples_.startAt(T2);
    point = power_.evaluate(line_, cavity_, comb_, T2, J);
    if (point.outcome != ConvergedVerdict::Lasing) {
      failure_ = point.outcome;
      return false;
    }
    power_.couplingTangent(line_, J, tangent_);
    samples_.add(T2, J, tangent_);
    if (!found_ || point.P > bestPoint_.P) {
      found_ = true;
      best_ = T2;
      bestPoint_ = point;
      bestJ_ = J;
    }
    return true;
  }

  ConvergedVerdict failure() const { return failure_; }

  double best_ = 0;
  PowerPoint bestPoint_;
  std::vector<double> bestJ_;

 private:
  const LineConstants& line_;
  const Cavity& cavity_;
  const ModeComb& comb_;
  PowerAtCoupling& power_;
  Samples samples_;
  std::vector<double> tangent_;
  bool found_ = false;
  ConvergedVerdict failure_ = ConvergedVerdict::Lasing;
};

}  // namespace

CouplingOptimum optimumCoupling(const LineConstants& line, const Cavity& cavity,
                                PowerAtCoupling& power) {
  CouplingOptimum optimum;
  const double T2max = line.roundTripGain - cavity.loss;
  if (!(T2max > 0)) {
    optimum.outcome = ConvergedVerdict::NoGeneration;
    return optimum;
  }
  // Every coupling evaluated lies at or above T2 = 0, so its candidates are
  // among those at the threshold of T2 = 0.
  optimum.comb = buildComb(line.rule, line.gainNorm, line.spacing, 0, thresholdAt(line, cavity, 0),
                           sideModeLimit);
  Curve curve(line, cavity, optimum.comb, power);
  auto failed = [&] {
    optimum.outcome = curve.failure();
    return optimum;
  };

  // The best of the midpoints. The total intensity never grows with the
  // coupling (it is minus the derivative of the minimum of Phi, which is
  // concave in the threshold), so P at a midpoint is at most P at a smaller
  // one times the ratio of the couplings: a coarse pass, then only the
  // midpoints that bound cannot rule out.
  const double step = T2max / couplingSteps;
  auto midpoint = [&](int i) { return (i + 0.5) * step; };
  constexpr int coarse = 8;
  std::vector<double> P(couplingSteps, -1);  // -1: not evaluated
  PowerPoint point;
  for (int i = 0; i < couplingSteps; i += coarse) {
    if (!curve.at(midpoint(i), point)) return failed();
    P[i] = point.P;
  }
  double best = *std::max_element(P.begin(), P.end());
  for (int i = 1, below = 0; i < couplingSteps; ++i) {
    if (P[i] >= 0) {
      below = i;
      continue;
    }
    const double bound = P[below] * (midpoint(i) / midpoint(below));
    if (bound < best * (1 - 1e-9)) continue;
    if (!curve.at(midpoint(i), point)) return failed();
    P[i] = point.P;

    best = std::max(best, P[i]);
    below = i;
  }
  // The first of the best, as a pass over every midpoint in ascending order keeps.
  const int bestStep = int(std::max_element(P.begin(), P.end()) - P.begin());
  // Brent's search for the maximum between the midpoints beside it, from it.
  double a = std::max(0.0, midpoint(bestStep - 1)), b = std::min(T2max, midpoint(bestStep + 1));
  const double tolerance = couplingTolerance * T2max * 0.7;  // the interval ends below 4/3 of it
  const double golden = (3 - std::sqrt(5.0)) / 2;
  double x = midpoint(bestStep), w = x, v = x;
  double fx = -P[bestStep], fw = fx, fv = fx;  // minimising -P
  double d = 0, e = 0;
  for (;;) {
    const double middle = (a + b) / 2;
    const double tol1 = tolerance / 3, tol2 = 2 * tol1;
    if (std::fabs(x - middle) <= tol2 - (b - a) / 2) break;
    bool parabolic = false;
    if (std::fabs(e) > tol1) {
      double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      if (q > 0) p = -p;
      q = std::fabs(q);
      r = e;
      e = d;
      if (std::fabs(p) < std::fabs(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
        d = p / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = x < middle ? tol1 : -tol1;
        parabolic = true;
      }
    }
    if (!parabolic) {
      e = (x < middle ? b : a) - x;
      d = golden * e;
    }
    const double u = x + (std::fabs(d) >= tol1 ? d : (d > 0 ? tol1 : -tol1));
    if (!curve.at(u, point)) return failed();
    const double fu = -point.P;
    if (fu <= fx) {
      (u < x ? b : a) = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      (u < x ? a : b) = u;
      if (fu <= fw || w == x) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
  // x is the best coupling the search has seen; the curve remembers its point.
  optimum.T2 = curve.best_;
  optimum.point = curve.bestPoint_;
  optimum.J = curve.bestJ_;
  return optimum;
}

}  // namespace hene
