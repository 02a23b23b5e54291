#pragma once
// J0 from a table of J0 and J1 at steps of 1/64 by cubic Hermite
// interpolation, to about 5e-11: for the many kernels of the mode's area, where
// the library's J0 would be most of the cost. Beyond the table, the library's.

namespace hene {

double tabulatedJ0(double x);

}  // namespace hene
