#include "physical/discharge_optimum.h"

#include <array>
#include <cmath>
#include <limits>

#include "discharge/gain_coefficient.h"

namespace hene {

namespace {

// The gain formula regrouped as K = a Ir (B / (c0 + c1 Ir) - 1): strictly
// concave in Ir, with its maximum at c0 + c1 Ir = sqrt(B c0), where
// K = a (sqrt B - sqrt c0)^2 / c1. That leaves a smooth maximum in (p, delta).
struct CurrentTerms {
  double a, B, c0, c1;
};

CurrentTerms currentTerms(double D, double p, double delta) {
  const double depletion = 1.0 - delta;
  const double pumping = (p * 0.2 + 1.0) * 0.0256;
  return {delta * 1.83e-5 * p / (D * D), depletion * depletion * p * D,
          p * p * delta * (D * D) + pumping, pumping * (p * p * 0.23 * D)};
}

double optimumCurrent(const CurrentTerms& t) { return (std::sqrt(t.B * t.c0) - t.c0) / t.c1; }

// The search runs in u = ln p and v = logit delta, where every point is physical.
struct Point {
  double u, v;
};
double pressureOf(const Point& x) { return std::exp(x.u); }
double fractionOf(const Point& x) { return 1.0 / (1.0 + std::exp(-x.v)); }

// ln of the gain at the best current; -infinity where no current gives gain.
double logGain(double D, const Point& x) {
  const CurrentTerms t = currentTerms(D, pressureOf(x), fractionOf(x));
  if (!(t.B > t.c0)) return -std::numeric_limits<double>::infinity();
  const double root = std::sqrt(t.B) - std::sqrt(t.c0);
  return std::log(t.a * root * root / t.c1);
}

// The best of a coarse grid about the dialogue's start (p = 0.35 / D, delta 0.16).
Point startOf(double D) {
  Point best{std::log(0.35 / D), std::log(0.16 / 0.84)};
  double bestValue = logGain(D, best);
  const Point centre = best;
  for (int i = -6; i <= 6; ++i) {
    for (int j = -8; j <= 4; ++j) {
      const Point x{centre.u + 0.5 * i, centre.v + 0.5 * j};
      const double value = logGain(D, x);
      if (value > bestValue) {
        best = x;
        bestValue = value;
      }
    }
  }
  return best;
}

// Newton's method on the gradient by central differences (their error, of
// order h^2, moves the maximum by far less than K's 1e-12), with a
// step that never lowers the gain.
Point maximise(double D, Point x) {
  constexpr double h = 1e-4;
  auto f = [D](double u, double v) { return logGain(D, Point{u, v}); };
  double fx = f(x.u, x.v);
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double fu1 = f(x.u + h, x.v), fu0 = f(x.u - h, x.v);
    const double fv1 = f(x.u, x.v + h), fv0 = f(x.u, x.v - h);
    const double gu = (fu1 - fu0) / (2 * h), gv = (fv1 - fv0) / (2 * h);
    const double huu = (fu1 - 2 * fx + fu0) / (h * h), hvv = (fv1 - 2 * fx + fv0) / (h * h);
    const double huv =
        (f(x.u + h, x.v + h) - f(x.u + h, x.v - h) - f(x.u - h, x.v + h) + f(x.u - h, x.v - h)) /
        (4 * h * h);
    const double det = huu * hvv - huv * huv;
    Point step;
    const bool newton = huu < 0 && det > 0;
    if (newton) {
      step = {-(hvv * gu - huv * gv) / det, -(huu * gv - huv * gu) / det};
    } else {
      step = {gu * 0.1, gv * 0.1};  // uphill until the maximum's basin is reached
    }
    if (newton && std::hypot(step.u, step.v) < 1e-11) break;
    double length = 1;
    Point next{};
    double fnext = -std::numeric_limits<double>::infinity();
    for (int halving = 0; halving < 60; ++halving, length /= 2) {
      next = {x.u + length * step.u, x.v + length * step.v};
      fnext = f(next.u, next.v);
      if (fnext >= fx) break;
    }
    if (!(fnext >= fx)) break;  // no step gains: x is the maximum to rounding
    const bool settled = newton && length == 1 && std::hypot(step.u, step.v) < 1e-9;
    x = next;
    fx = fnext;
    if (settled) break;
  }
  return x;
}

}  // namespace

DischargeOptimum dischargeOptimum(double D) {
  DischargeOptimum optimum;
  if (!(D > 0) || !std::isfinite(D)) return optimum;
  const Point start = startOf(D);
  if (!std::isfinite(logGain(D, start))) return optimum;
  const Point x = maximise(D, start);
  optimum.p = pressureOf(x);
  optimum.delta = fractionOf(x);
  optimum.Ir = optimumCurrent(currentTerms(D, optimum.p, optimum.delta));
  optimum.Kmax = gainCoefficientDouble(D, optimum.p, optimum.delta, optimum.Ir);
  optimum.found = optimum.Kmax > 0 && optimum.Ir > 0 && optimum.delta > 0 && optimum.delta < 1;
  return optimum;
}

}  // namespace hene
