#pragma once
// The report cuts values to a fixed number of decimals instead of rounding them.

namespace hene {

// floor(value * 10^decimals) / 10^decimals, all in double. The quotient is
// returned unrounded so that the plain format shows no more digits than are
// kept. Pass a stored float widened, or an unstored double expression.
double truncateDecimals(double value, int decimals);

}  // namespace hene
