#pragma once
// J0 and J1 from a table of their values and first two derivatives at steps of
// 1/64 by quintic Hermite interpolation, to a few units of 1e-16 absolute: the
// kernels need them by the hundred thousand a design, where the library's
// would be most of the cost. Beyond the table (x > 1024), Hankel's asymptotic
// expansion.

#include <cstddef>

namespace hene {

struct BesselPair {
  double j0, j1;
};

BesselPair tabulatedBessel(double x);  // x >= 0
double tabulatedBessel0(double x);     // J0 alone, x >= 0

// J0 for the loops that take it by the million: tabulatedBessel0's values, from
// the table's J0 columns packed apart (half the memory a lookup reads) and
// inlined, the table found once rather than at each call.
class Bessel0 {
 public:
  Bessel0();
  double operator()(double x) const {
    const double position = x * 64;  // exact: the step is 1/64
    const int i = static_cast<int>(position);
    if (i >= kEntries) return asymptoticBessel0(x);
    const double t = position - i, t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double* a = &values_[3 * std::size_t(i)];
    const double* b = a + 3;
    return (1 - 10 * t3 + 15 * t4 - 6 * t5) * a[0] + (t - 6 * t3 + 8 * t4 - 3 * t5) * kStep * a[1] +
           (t2 - 3 * t3 + 3 * t4 - t5) / 2 * kStep * kStep * a[2] +
           (10 * t3 - 15 * t4 + 6 * t5) * b[0] + (-4 * t3 + 7 * t4 - 3 * t5) * kStep * b[1] +
           (t3 - 2 * t4 + t5) / 2 * kStep * kStep * b[2];
  }

  // J0(x r[j]) into out[j] for j from first to last - 1.
  void row(double x, const double* r, int first, int last, double* out) const {
    for (int j = first; j < last; ++j) out[j] = (*this)(x * r[j]);
  }

  static constexpr double kStep = 1.0 / 64;
  static constexpr int kEntries = 1024 * 64;

 private:
  static double asymptoticBessel0(double x);
  const double* values_;
};

// J0 from the same table's intervals as quintics in monomial form (Horner's
// rule, a third of the operations), their coefficients rounded once: within
// 1e-15 of tabulatedBessel0; beyond the table, out to 8192, quintics at steps
// of 1/16 through Hankel's expansion, within 5e-14 of it and without its sine
// and cosine. For sums whose own accuracy is far coarser.
class FastBessel0 {
 public:
  FastBessel0();
  double operator()(double x) const {
    const double position = x * 64;
    const int i = static_cast<int>(position);
    if (i < Bessel0::kEntries) return horner(&coefficients_[6 * std::size_t(i)], position - i);
    const double farPosition = (x - Bessel0::kEntries * Bessel0::kStep) * 16;
    const int k = static_cast<int>(farPosition);
    if (k < kFarEntries) return horner(&far_[6 * std::size_t(k)], farPosition - k);
    return tabulatedBessel0(x);
  }

  // J0(x r[j]) into out[j] for j from first to last - 1, two at a time on
  // register pairs where both lie in the table (the same operations per lane),
  // two pairs at once while all four do.
  void row(double x, const double* r, int first, int last, double* out) const;

  static constexpr double kFarStep = 1.0 / 16;
  static constexpr int kFarEntries = (8192 - 1024) * 16;

 private:
  static double horner(const double* c, double t) {
    return c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * (c[4] + t * c[5]))));
  }
  const double* coefficients_;
  const double* far_;
};

}  // namespace hene
