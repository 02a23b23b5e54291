#include "physical/bessel_table.h"

#include <cmath>
#include <vector>

namespace hene {

namespace {

constexpr double kStep = 1.0 / 64;
constexpr int kEntries = 1024 * 64;

struct Table {
  std::vector<double> j0, j1;
  Table() : j0(kEntries + 1), j1(kEntries + 1) {
    for (int i = 0; i <= kEntries; ++i) {
      j0[i] = ::j0(i * kStep);
      j1[i] = ::j1(i * kStep);
    }
  }
};

}  // namespace

double tabulatedJ0(double x) {
  static const Table table;
  x = std::fabs(x);
  const double position = x / kStep;
  const int i = static_cast<int>(position);
  if (i >= kEntries) return ::j0(x);
  const double t = position - i, u = 1 - t;
  // Hermite's cubic on [i, i + 1] with J0' = -J1.
  const double h00 = (1 + 2 * t) * u * u, h01 = t * t * (3 - 2 * t);
  const double h10 = t * u * u, h11 = -t * t * u;
  return h00 * table.j0[i] + h01 * table.j0[i + 1] -
         kStep * (h10 * table.j1[i] + h11 * table.j1[i + 1]);
}

}  // namespace hene
