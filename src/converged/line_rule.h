#pragma once
// The integration over the Doppler shifts t of the velocity groups, from -2 to
// 2 (the Gaussian weight beyond is left out, as the dialogue's sums do). Every
// line integral of the model is even in t, so the rule is folded onto [0, 2]:
// Gauss–Legendre panels no wider than a/2 resolve the Lorentzians of width a.

#include <cstddef>
#include <vector>

namespace hene {

struct LineRule {
  static constexpr std::size_t lanes = 4;  // the nodes come in whole groups of four

  double voigtA = 0;
  double aSquared = 0;
  std::size_t nodes = 0;       // nodes of the rule
  std::size_t stride = 0;      // nodes padded to a whole number of lanes
  std::vector<double> t;       // stride abscissae on [0, 2]; the padding at 0
  std::vector<double> weight;  // stride Gauss–Legendre weights times e^(-t^2); the padding 0
};

inline constexpr int pointsPerPanel = 16;
inline constexpr double panelWidthInA = 2;

// No node for voigtA <= 0: the integrals are then 0.
LineRule makeLineRule(double voigtA, int points = pointsPerPanel);

// The two holes a mode at +f or -f burns, with height 1, at every node:
// a^2 (1/(a^2 + (f - t)^2) + 1/(a^2 + (f + t)^2)); the padding 0.
void holePair(const LineRule& rule, double f, double* row);

// The unsaturated line integral S(x) = integral over t of e^(-t^2)/(a^2 + (x - t)^2):
// the hole pair of a mode at x, weighted, over a^2.
double lineIntegral(const LineRule& rule, const double* holePairRow);
double lineIntegral(const LineRule& rule, double x);

}  // namespace hene
