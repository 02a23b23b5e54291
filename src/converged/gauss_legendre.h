#pragma once
// Gauss–Legendre rules on [-1, 1].

#include <vector>

namespace hene {

struct GaussLegendre {
  std::vector<double> nodes;    // ascending
  std::vector<double> weights;  // summing to 2
};

// The n-point rule, exact for polynomials up to degree 2n - 1; nodes and
// weights to the last bits of a double (Newton's method on the Legendre
// polynomial from its asymptotic roots).
GaussLegendre gaussLegendre(int points);

}  // namespace hene
