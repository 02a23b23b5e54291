// The tabulated Bessel functions against the library's, on the table and
// beyond it where Hankel's expansion takes over.

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace hene
