// The mode's area against its own refinement where the near-stop quartic in
// sqrt(z) is hardest to fit: a stability-edge design of tube Fresnel number
// near 6.6, whose near zone once reached the half tube.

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
}

}  // namespace
}  // namespace hene
