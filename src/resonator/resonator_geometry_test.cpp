/*
 * Checks the resonator geometry on small entered designs: accepted ones against rounded reference
 * values, rejected ones against their verdict, zero inputs against a fault number. The tests build
 * a record with entered, run resonatorGeometry on it and compare the verdict or the fields it
 * wrote into that record. The divergence needs a separate beamDivergence call, made after the
 * geometry because it reads w0sq. Radii are in metres, while bore, tube length and mirror distance
 * are in centimetres.
 */
#include "resonator/resonator_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

// R1 is the rear mirror and R2 the output mirror, so exchanging them also exchanges DpRear and Dp.
// Only the inputs are set here; the geometry fills in the rest.
DesignState entered(float D, float R1, float R2, float L, float Lr) {
  DesignState s;
  s.D = D;
  s.R1 = R1;
  s.R2 = R2;
  s.L = L;
  s.Lr = Lr;
  return s;
}

// Relative closeness, for values given to three significant figures.
::testing::AssertionResult about(double actual, double expected, double relative = 5e-3) {
  // The tolerance scales with the expected value: for 2.55 the default admits about 0.013 either
  // way. An expected 0 would match only an exact 0, and a NaN fails.
  if (std::abs(actual - expected) <= std::abs(expected) * relative)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not about " << expected;
}

// Works on a copy and drops the verdict, since only the fault number matters to the caller.
int faultOf(DesignState s) {
  return testing::faultOf([&] { resonatorGeometry(s); });
}

TEST(ResonatorGeometryTest, UnequalMirrorsNearlyFlatOutput) {
  DesignState s = entered(0.15f, 1, 1000, 30, 35);
  // ASSERT rather than EXPECT: after a rejection the later fields have not been computed, so
  // comparing them would say nothing.
  ASSERT_EQ(resonatorGeometry(s), ResonatorVerdict::Accepted);
  EXPECT_EQ(s.g1, 0.65f);
  EXPECT_EQ(s.g2, static_cast<float>(1 - 0.35 / 1000));
  EXPECT_TRUE(about(s.fresnelNumber, 2.55));
  EXPECT_TRUE(about(s.w0sq, 9.57e-4));
  // The waist position counts from the rear mirror: 99965 * 35 / 100030 is about 34.98,
  // practically at the nearly flat output mirror. That is why the rear spot below is the wider
  // one.
  EXPECT_TRUE(about(s.z1, 35.0));
  EXPECT_TRUE(about(s.modeArea, 3.51e-3));
  EXPECT_TRUE(about(s.fillRatio, 0.199));
  EXPECT_TRUE(about(s.Dp, 0.0619));
  EXPECT_TRUE(about(s.DpRear, 0.0767));
  beamDivergence(s);
  EXPECT_TRUE(about(s.theta, 0.649));
}

TEST(ResonatorGeometryTest, EqualRadiiTakeTheSymmetricFormulas) {
  DesignState s = entered(0.2f, 2, 2, 40, 45);
  ASSERT_EQ(resonatorGeometry(s), ResonatorVerdict::Accepted);
  EXPECT_TRUE(about(s.w0sq, 1.27e-3));
  EXPECT_EQ(s.z1, 22.5f);
  EXPECT_TRUE(about(s.Dp, 0.0756));
  // Exact equality holds because the symmetric branch copies Dp into DpRear instead of computing
  // it again.
  EXPECT_EQ(s.DpRear, s.Dp);
  beamDivergence(s);
  EXPECT_TRUE(about(s.theta, 0.563));
}

TEST(ResonatorGeometryTest, BothGNegativeUsesTheMagnitudeOfB) {
  DesignState s = entered(0.3f, 0.3f, 0.35f, 40, 50);
  ASSERT_EQ(resonatorGeometry(s), ResonatorVerdict::Accepted);
  EXPECT_TRUE(about(s.g1, -0.667));
  EXPECT_TRUE(about(s.g2, -0.429));
  // Here B = 65 - 100 = -35 while A = 225000 is positive. Without the magnitude of B, w0sq would
  // come out negative.
  EXPECT_TRUE(about(s.w0sq, 2.72e-4));
  EXPECT_TRUE(about(s.z1, 21.4));
  EXPECT_TRUE(about(s.Dp, 0.0770));
  EXPECT_TRUE(about(s.DpRear, 0.0617));
}

TEST(ResonatorGeometryTest, TubeLongerThanTheResonatorIsAccepted) {
  DesignState shorter = entered(0.15f, 1, 1000, 30, 35);
  DesignState longer = entered(0.15f, 1, 1000, 40, 35);
  ASSERT_EQ(resonatorGeometry(shorter), ResonatorVerdict::Accepted);
  // Only L differs, and neither w0sq nor z1 depends on it, so the larger area comes from averaging
  // over the longer tube alone.
  ASSERT_EQ(resonatorGeometry(longer), ResonatorVerdict::Accepted);
  // The part of the tube beyond the mirrors, where the beam is wider, counts too.
  EXPECT_GT(longer.modeArea, shorter.modeArea);
}

// A design can break several limits, and the first check that fails names the verdict: stability,
// waist, mean mode, rear spot, output spot. The convex rear mirror shows why stability alone is
// not enough: g1 = 1.25 and g2 = 0.5 give 0.625, which passes, and a negative root argument later
// rejects it.
TEST(ResonatorGeometryTest, RejectionsInTheirOrder) {
  const struct {
    const char* what;
    DesignState state;
    ResonatorVerdict verdict;
  } cases[] = {
      {"g1 = 0: no waist, rear mirror", entered(0.2f, 0.5f, 1, 40, 50),
       ResonatorVerdict::RearBeamTooLarge},
      {"g2 = 0: still the rear mirror", entered(0.2f, 1, 0.5f, 40, 50),
       ResonatorVerdict::RearBeamTooLarge},
      {"g1 g2 > 1", entered(0.2f, 0.2f, 0.2f, 40, 45), ResonatorVerdict::Unstable},
      {"g1 g2 < 0", entered(0.2f, 1, 0.3f, 40, 50), ResonatorVerdict::Unstable},
      {"Lr = 0: g1 g2 = 1", entered(0.2f, 2, 2, 40, 0), ResonatorVerdict::Unstable},
      {"Lr = 200 R: g1 g2 = 1", entered(0.2f, 2, 2, 40, 400), ResonatorVerdict::Unstable},
      {"near-concentric: the spots grow past the bore", entered(0.2f, 2, 2, 40, 399.9f),
       ResonatorVerdict::RearBeamTooLarge},
      {"mean mode wider than the bore", entered(0.07f, 2, 2, 40, 45),
       ResonatorVerdict::ModeTooLarge},
      {"symmetric: the spots are checked at the rear first", entered(0.074f, 2, 2, 40, 45),
       ResonatorVerdict::RearBeamTooLarge},
      {"bore too narrow for the output spot only", entered(0.07f, 1000, 1, 30, 35),
       ResonatorVerdict::OutputBeamTooLarge},
      {"bore too narrow for the rear spot only", entered(0.07f, 1, 1000, 30, 35),
       ResonatorVerdict::RearBeamTooLarge},
      {"convex rear mirror", entered(0.2f, -2, 1, 40, 50), ResonatorVerdict::ConvexMirror},
      {"convex output mirror", entered(0.2f, 1, -10, 40, 40), ResonatorVerdict::ConvexMirror},
      {"both convex, negative length", entered(0.2f, -2, -2, -40, -45),
       ResonatorVerdict::ConvexMirror},
      {"both convex: unstable", entered(0.2f, -2, -2, 40, 45), ResonatorVerdict::Unstable},
      // R1 + R2 = Lr/100 but for rounding: g1 g2 comes out just below 1 and a
      // root of the waist gets a negative argument.
      {"positive radii at the stability limit", entered(0.2f, 1.6f, 0.905f, 200.4f, 250.5f),
       ResonatorVerdict::StabilityLimit},
  };
  for (const auto& c : cases) {
    DesignState s = c.state;
    EXPECT_EQ(resonatorGeometry(s), c.verdict) << c.what;
  }
}

TEST(ResonatorGeometryTest, BeamExactlyAsWideAsTheBoreFits) {
  DesignState probe = entered(0.2f, 2, 2, 40, 45);
  ASSERT_EQ(resonatorGeometry(probe), ResonatorVerdict::Accepted);
  DesignState exact = entered(probe.Dp, 2, 2, 40, 45);  // D only enters the size checks here
  EXPECT_EQ(resonatorGeometry(exact), ResonatorVerdict::Accepted);
  // One float step below the spot size is enough to fail. Both spots are equal here, and the rear
  // one is checked first.
  DesignState narrower = entered(std::nextafter(probe.Dp, 0.0f), 2, 2, 40, 45);
  EXPECT_EQ(resonatorGeometry(narrower), ResonatorVerdict::RearBeamTooLarge);
}

// A zero radius faults in the division for g1 or g2, before any verdict. A zero tube length gets
// as far as the mean mode area, where the volume is 0 as well.
TEST(ResonatorGeometryTest, ZeroRadiusOrTubeLengthIsAnArithmeticFault) {
  EXPECT_EQ(faultOf(entered(0.2f, 0, 1, 30, 35)), 11);
  EXPECT_EQ(faultOf(entered(0.2f, 1, 0, 30, 35)), 11);
  EXPECT_EQ(faultOf(entered(0.2f, 2, 2, 0, 45)), 11);     // 0/0, symmetric
  EXPECT_EQ(faultOf(entered(0.2f, 1, 1000, 0, 35)), 11);  // 0/0, unequal
}

}  // namespace
}  // namespace hene
