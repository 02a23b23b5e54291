#pragma once
// The field a straight edge leaves behind it after a short Fresnel propagation,
// relative to the unobstructed field: 1/2 + (C(t) + i S(t)) / (1 + i), with t the
// distance inside the edge in units of sqrt(lambda B / 2). 1 deep inside, 1/2
// on the edge, falling off outside with the edge's ripple.

#include <complex>

namespace hene {

std::complex<double> edgeWave(double t);

}  // namespace hene
