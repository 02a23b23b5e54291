#include "physical/legendre_rule.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace hene {

namespace {

constexpr int kMaxTerms = 30;
// A term this much below the first ends the series (its remainder is less than
// twice the first term left out).
constexpr double kTermTolerance = 1e-17;
// pi / 4 as two doubles, so that the leading phase keeps its last bits.
constexpr double kQuarterPi = std::numbers::pi / 4, kQuarterPiLow = 3.0616169978683787e-17;

// Stieltjes: P_n(cos t) = C_n sum_m h_m cos(a_m) / (2 sin t)^(m + 1/2), with
// a_m = (n + m + 1/2) t - (m + 1/2) pi / 2 and
// h_m = prod_{j <= m} (j - 1/2)^2 / (j (n + j + 1/2)).
struct Expansion {
  double n;
  std::vector<double> h;
};

Expansion expansion(int points) {
  Expansion e{double(points), std::vector<double>(kMaxTerms)};
  e.h[0] = 1;
  for (int m = 1; m < kMaxTerms; ++m)
    e.h[m] = e.h[m - 1] * (m - 0.5) * (m - 0.5) / (m * (e.n + m + 0.5));
  return e;
}

// The terms needed at t, or 0 where they grow before they are small enough.
int termsNeeded(const Expansion& e, double t) {
  const double shrink = 1 / (2 * std::sin(t));
  double size = 1;
  for (int m = 1; m < kMaxTerms; ++m) {
    const double next = size * e.h[m] / e.h[m - 1] * shrink;
    if (next >= size) return 0;
    if (next < kTermTolerance) return m;
    size = next;
  }
  return 0;
}

// An angle as the sum of two doubles: Newton's steps land in the low part, so
// that the node keeps the bits the high part's rounding would lose.
struct Angle {
  double high, low;
};

Angle plus(Angle t, double step) {
  const double low = t.low + step, high = t.high + low;
  return {high, low - (high - t.high)};
}

struct Evaluation {
  double value, slope;  // a multiple of P_n(cos t) and its derivative in t
};

Evaluation series(const Expansion& e, int terms, Angle t) {
  const double s = std::sin(t.high), c = std::cos(t.high), cot = c / s, shrink = 1 / (2 * s);
  // The leading phase (n + 1/2) t - pi / 4 as a large exact part and a small
  // rest: its rounding would move the root by the phase's own last bits.
  const double rho = e.n + 0.5, exact = rho * t.high;
  const double rest = std::fma(rho, t.high, -exact) + rho * t.low - kQuarterPi - kQuarterPiLow;
  const double cosExact = std::cos(exact), sinExact = std::sin(exact);
  const double cosRest = std::cos(rest), sinRest = std::sin(rest);
  double cosine = cosExact * cosRest - sinExact * sinRest;
  double sine = sinExact * cosRest + cosExact * sinRest;
  double amplitude = std::sqrt(shrink);
  Evaluation sum{0, 0};
  for (int m = 0; m < terms; ++m) {
    const double term = e.h[m] * amplitude;
    sum.value += term * cosine;
    sum.slope -= term * ((e.n + m + 0.5) * sine + (m + 0.5) * cot * cosine);
    // a_(m+1) = a_m + t - pi / 2.
    const double nextCosine = sine * c + cosine * s;
    sine = sine * s - cosine * c;
    cosine = nextCosine;
    amplitude *= shrink;
  }
  return sum;
}

// C_n = (2 / sqrt(pi)) Gamma(n + 1) / Gamma(n + 3/2), the ratio
// Gamma(n + 1) / Gamma(n + 1/2) from its asymptotic series (to 2e-19 at n = 20).
double leadingFactor(double n) {
  const double u = 1 / n, u2 = u * u;
  const double logRatio =
      u * (1.0 / 8 + u2 * (-1.0 / 192 +
                           u2 * (1.0 / 640 + u2 * (-17.0 / 14336 +
                                                   u2 * (31.0 / 18432 + u2 * (-691.0 / 180224))))));
  return 2 / std::sqrt(std::numbers::pi) * std::sqrt(n) * std::exp(logRatio) / (n + 0.5);
}

// A double-double: the sum of a double and one below its last bit.
struct Double2 {
  double high, low = 0;
};

double value(double a) { return a; }
double value(Double2 a) { return a.high + a.low; }

Double2 twoSum(double a, double b) {
  const double sum = a + b, back = sum - a;
  return {sum, (a - (sum - back)) + (b - back)};
}

Double2 normalised(double high, double low) {
  const double sum = high + low;
  return {sum, low - (sum - high)};
}

Double2 operator+(Double2 a, Double2 b) {
  const Double2 sum = twoSum(a.high, b.high);
  return normalised(sum.high, sum.low + a.low + b.low);
}

Double2 operator*(Double2 a, double b) {
  const double product = a.high * b;
  return normalised(product, std::fma(a.high, b, -product) + a.low * b);
}

Double2 operator/(Double2 a, double b) {
  const double quotient = a.high / b, back = quotient * b;
  const double rest = ((a.high - back) - std::fma(quotient, b, -back) + a.low) / b;
  return normalised(quotient, rest);
}

// P_n(cos t) and its derivative in t by the three-term recurrence in y = 1 - x
// and the differences d_k = P_k - P_(k-1), which near x = 1, where P_k stays
// near 1, keep the bits that x itself would lose. Real is double, or Double2
// for the weight, whose error in double grows as sqrt(n) ulps.
template <class Real>
Evaluation recurrence(int n, Angle t) {
  const double half = std::sin(t.high / 2) + std::cos(t.high / 2) * t.low / 2;
  const double y = 2 * half * half;
  Real p = Real{1} + Real{-y}, d = Real{-y};
  for (int k = 1; k < n; ++k) {
    d = (d * k + p * y * -(2.0 * k + 1)) / (k + 1);
    p = p + d;
  }
  // dP_n/dt = n (x P_n - P_(n-1)) / sin t.
  const Real slope = d + p * -y;
  return {value(p), n * value(slope) / std::sin(t.high)};
}

// Newton's method in t until the step is near the last bits, then once more
// (by finish) for the slope at the root (the weight's).
template <class Evaluate, class Finish>
Angle newton(Angle t, Evaluation& f, const Evaluate& evaluate, const Finish& finish) {
  f = evaluate(t);
  for (int iteration = 0; iteration < 20; ++iteration) {
    const double step = f.value / f.slope;
    t = plus(t, -step);
    if (std::fabs(step) <= 1e-9 * t.high) break;
    f = evaluate(t);
  }
  f = finish(t);
  // The slope carried to the root along Legendre's equation,
  // P'' = -cot(t) P' - n (n + 1) P, to first order in the step.
  const double step = f.value / f.slope;
  f.slope *= 1 + step * std::cos(t.high) / std::sin(t.high);
  return plus(t, -step);
}

}  // namespace

GaussLegendre asymptoticGaussLegendre(int points) {
  GaussLegendre rule;
  rule.nodes.resize(points);
  rule.weights.resize(points);
  const Expansion e = expansion(points);
  const double n = e.n, front = leadingFactor(n);
  for (int i = 0; i < (points + 1) / 2; ++i) {
    // Tricomi's asymptote of the root from the top.
    const double phi = std::numbers::pi * (i + 0.75) / (n + 0.5), sinPhi = std::sin(phi);
    const double guess = (1 - 1 / (8 * n * n) + 1 / (8 * n * n * n) -
                          (39 - 28 / (sinPhi * sinPhi)) / (384 * n * n * n * n)) *
                         std::cos(phi);
    const int terms = termsNeeded(e, std::acos(guess));
    Evaluation f;
    double slope;
    Angle t{std::acos(guess), 0};
    if (terms > 0) {
      const auto evaluate = [&](Angle t) { return series(e, terms, t); };
      t = newton(t, f, evaluate, evaluate);
      slope = front * f.slope;
    } else {
      t = newton(
          t, f, [&](Angle t) { return recurrence<double>(points, t); },
          [&](Angle t) { return recurrence<Double2>(points, t); });
      slope = f.slope;
    }
    // dP/dt = -sin t P_n'(x): the weight 2 / ((1 - x^2) P_n'(x)^2).
    const double x = std::cos(t.high) - std::sin(t.high) * t.low;
    rule.nodes[points - 1 - i] = x;
    rule.nodes[i] = -x;
    rule.weights[points - 1 - i] = rule.weights[i] = 2 / (slope * slope);
  }
  if (points % 2 == 1) rule.nodes[points / 2] = 0;
  return rule;
}

GaussLegendre legendreRule(int points) {
  return points < kAsymptoticLegendre ? gaussLegendre(points) : asymptoticGaussLegendre(points);
}

}  // namespace hene
