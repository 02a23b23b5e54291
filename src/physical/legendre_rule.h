#pragma once
// Gauss–Legendre rules of thousands of points in O(n).

#include "converged/gauss_legendre.h"

namespace hene {

// The n-point rule on [-1, 1]: gaussLegendre()'s below kAsymptoticLegendre
// points (the same bits), asymptoticGaussLegendre()'s from there on.
inline constexpr int kAsymptoticLegendre = 128;
GaussLegendre legendreRule(int points);

// The rule by Newton's method in the angle t (x = cos t) on Stieltjes's
// expansion of P_n(cos t), a few terms a node, so O(n) a rule; the few nodes
// nearest each end, where the expansion needs too many terms, on the
// three-term recurrence written in 1 - x. Nodes and weights to a few units of
// the last place.
GaussLegendre asymptoticGaussLegendre(int points);

}  // namespace hene
