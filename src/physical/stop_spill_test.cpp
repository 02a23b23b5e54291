// The spilled gap against the direct kernel on as many nodes as the gap's
// Fresnel number needs: the same eigenproblem by two methods, at gaps of
// Fresnel number 130-150 with the mirror focusing across them by 1 - A = 0.01
// to 0.05: the losses to 1e-5 (the windows' share), the area to 2e-4.

#include <gtest/gtest.h>

#include <cmath>

#include "physical/mode_area.h"
#include "physical/round_trip.h"

namespace hene {
namespace {

double loss(std::complex<double> gamma) { return -2 * std::log(std::abs(gamma)); }

TEST(StopSpill, AgreesWithTheDirectKernel) {
  struct Case {
    double D, R1, R2, L, Lr;
    int directNodes;
  };
  for (const Case& c : {Case{0.114, 0.4155, 0.4439, 41.37, 41.77, 614},
                        Case{0.2565, 0.4155, 0.4446, 39.544, 41.544, 640},
                        Case{0.272, 0.4155, 0.6232, 39.5127, 41.5127, 703}}) {
    const ResonatorGeometry geometry = resonatorGeometry(c.D, c.R1, c.R2, c.L, c.Lr);
    const RoundTripSolution direct = solveRoundTrip(geometry, c.directNodes, 1e9);
    const RoundTripSolution spilled = solveRoundTrip(geometry, 60, 0);
    EXPECT_NEAR(loss(spilled.gamma00) / loss(direct.gamma00), 1, 1e-5) << c.D;
    EXPECT_NEAR(loss(spilled.gamma01) / loss(direct.gamma01), 1, 1e-5) << c.D;
    EXPECT_NEAR(modeArea(geometry, spilled) / modeArea(geometry, direct), 1, 2e-4) << c.D;
  }
}

}  // namespace
}  // namespace hene
