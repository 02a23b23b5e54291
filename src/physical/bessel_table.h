#pragma once
// J0 and J1 from a table of their values and first two derivatives at steps of
// 1/64 by quintic Hermite interpolation, to a few units of 1e-16 absolute: the
// kernels need them by the hundred thousand a design, where the library's
// would be most of the cost. Beyond the table (x > 1024), Hankel's asymptotic
// expansion.

namespace hene {

struct BesselPair {
  double j0, j1;
};

BesselPair tabulatedBessel(double x);  // x >= 0
double tabulatedBessel0(double x);     // J0 alone, x >= 0

}  // namespace hene
