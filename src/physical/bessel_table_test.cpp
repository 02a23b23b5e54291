// The tabulated Bessel functions against the library's, on the table and
// beyond it where Hankel's expansion takes over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physical/bessel_table.h"

namespace hene {
namespace {

TEST(BesselTable, IsTheLibrarysOnAndBeyondTheTable) {
  for (double x : {0.0, 0.3, 1.0 / 64, 2.4048, 17.77, 1023.99, 1024.0, 1024.01, 3000.3, 2e5}) {
    const BesselPair bessel = tabulatedBessel(x);
    EXPECT_NEAR(bessel.j0, ::j0(x), 1e-15) << x;
    EXPECT_NEAR(bessel.j1, ::j1(x), 1e-15) << x;
    EXPECT_EQ(tabulatedBessel0(x), bessel.j0) << x;
  }
}

// The monomial form against the Hermite form it is built from, across the
// table's intervals (their ends and insides), and beyond against the library.
TEST(BesselTable, FastFormIsTheTables) {
  const FastBessel0 fast;
  double worst = 0;
  for (int k = 0; k <= 2000000; ++k) {
    const double x = k * (1024.0 / 2000000) + (k % 7) * 1e-9;
    worst = std::max(worst, std::fabs(fast(x) - tabulatedBessel0(x)));
  }
  EXPECT_LT(worst, 1e-15);
  worst = 0;
  for (int k = 0; k <= 200000; ++k) {
    const double x = 1024 + k * (7200.0 / 200000) + (k % 7) * 1e-7;
    worst = std::max(worst, std::fabs(fast(x) - ::j0(x)));
  }
  EXPECT_LT(worst, 5e-14);
  EXPECT_EQ(fast(9000.3), tabulatedBessel0(9000.3));
  // A row, four and two at a time, is each alone, to the bit (across the
  // table's end).
  std::vector<double> r(101), row(101);
  for (int j = 0; j < 101; ++j) r[j] = j / 100.0;
  fast.row(1500, r.data(), 3, 101, row.data());
  for (int j = 3; j < 101; ++j) EXPECT_EQ(row[j], fast(1500 * r[j])) << j;
}

}  // namespace
}  // namespace hene
