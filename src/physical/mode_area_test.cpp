// The mode's area against its own refinement where the near-stop quartic in
// sqrt(z) is hardest to fit (a stability-edge design of tube Fresnel number
// near 6.6, whose near zone once reached the half tube), and where the planes
// of the mid tube once took fewer nodes than the leaving fields'.

#include <gtest/gtest.h>

#include "physical/mode_area.h"
#include "physical/resonator_eigenmodes.h"
#include "physical/round_trip.h"

namespace hene {
namespace {

// At refinement 12 the near zone ends at the Fresnel limit, well inside the
// tube's own bound that refinement 2 takes; the area used agrees to 1e-4
// (it was 1.5e-4 off with the near zone at L / 12.5).
TEST(ModeArea, ConvergesAtMiddlingTubeFresnelNumbers) {
  const double D = 0.2565, R1 = 0.4155, R2 = 0.444585, L = 39.544, Lr = 41.544;
  const ResonatorGeometry geometry = resonatorGeometry(D, R1, R2, L, Lr);
  const double fresnel = geometry.stop * geometry.stop / (kPhysicalWavelength * geometry.tube);
  ASSERT_GT(fresnel, 6);
  ASSERT_LT(fresnel, 7);
  const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, Lr);
  ASSERT_TRUE(modes.converged);
  const RoundTripSolution solution = solveRoundTrip(geometry, modes.nodes);
  EXPECT_NEAR(modeArea(geometry, solution) / eigenmodeArea(geometry, solution, 12), 1, 1e-4);
  // Its 2 cm gaps are spilled: the fields leave on 505 nodes, of which the
  // area reads two thirds; on all of them the same integral moves by 2e-7.
  ASSERT_GT(solution.rule.r.size(), solution.modeRule.r.size());
  EXPECT_NEAR(modeArea(geometry, solution) / eigenmodeArea(geometry, solution, 2, 6), 1, 1e-6);
}

// Designs whose area was 1.3e-4 to 2e-3 off: the planes of the mid tube read
// fewer nodes than the fields leaving the stops (tube Fresnel numbers 0.8 and
// 1.3), and a near zone of L / 12.5 (4.97). The areas expected are the same
// integral finer in every respect: 4 nodes per unit of a plane's Fresnel
// number, the near zone out to Fresnel number 800 and 32 planes a panel (48
// move them by less than 1.5e-6).
TEST(ModeArea, MatchesAFinerIntegralAtLowTubeFresnelNumbers) {
  struct Design {
    double D, R1, R2, L, Lr, area;
  };
  for (const Design& d :
       {Design{0.15, 1, 2, 70, 80, 0.004566532}, Design{0.15, 5, 5, 110, 120, 0.008996934},
        Design{0.228055, 0.4155, 0.62325, 41.512672, 41.512672, 0.007224196}}) {
    const ResonatorEigenmodes modes = resonatorEigenmodes(d.D, d.R1, d.R2, d.L, d.Lr);
    ASSERT_TRUE(modes.converged) << d.D;
    EXPECT_NEAR(modes.modeArea / d.area, 1, 5e-5) << d.D << " " << d.L;
  }
}

// At tube Fresnel numbers of 15 or more the intensity is read on fewer nodes
// than the planes carry: on a quarter of them this design (Fresnel number
// 33.6, the stops at the mirrors) was 9.3e-5 off the same finer integral.
TEST(ModeArea, MatchesAFinerIntegralAtHighTubeFresnelNumbers) {
  const double D = 0.59273124357210172, R1 = 0.4155, R2 = 0.62325, L = 41.548753574781024;
  const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, L);
  ASSERT_TRUE(modes.converged);
  EXPECT_NEAR(modes.modeArea / 0.0434333708, 1, 6e-5);
}

}  // namespace
}  // namespace hene
