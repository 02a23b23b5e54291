// The resonator's eigenmodes against what is exact: the large-Fresnel-number
// asymptotes with the stops at the mirrors, the Gaussian limit of a wide bore,
// the symmetry of the two mirrors, the node count, the short gap's own
// treatment against the direct kernel, and the designs of the stability edge.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "base/spare_threads.h"
#include "physical/mode_area.h"
#include "physical/resonator_eigenmodes.h"
#include "physical/round_trip.h"

namespace hene {
namespace {

constexpr double kLambda = 0.63e-4;  // cm

// Flat circular mirrors a tube apart, stops at the mirrors: the edge-corrected
// asymptote (effective aperture a (1 + delta (1 + i) / M), M = sqrt(8 pi N),
// delta = -zeta(1/2) / sqrt(pi)) gives per transit 8 nu^2 delta (M + delta) /
// ((M + delta)^2 + delta^2)^2 for the mode whose field vanishes at the first
// zero nu of J_m.
TEST(ResonatorEigenmodes, FlatMirrorsFollowTheEdgeCorrectedAsymptote) {
  const double delta = 0.8239, a = 0.1;
  for (double fresnel : {2.0, 5.0, 10.0, 20.0}) {
    const double length = a * a / (kLambda * fresnel);
    const ResonatorEigenmodes modes = resonatorEigenmodes(2 * a, 1000, 1000, length, length);
    ASSERT_TRUE(modes.converged);
    const double M = std::sqrt(8 * std::numbers::pi * fresnel);
    auto asymptote = [&](double nu) {
      const double transit = 8 * nu * nu * delta * (M + delta) /
                             std::pow((M + delta) * (M + delta) + delta * delta, 2);
      return -2 * std::log(1 - transit);
    };
    EXPECT_NEAR(modes.roundTrip00 / asymptote(2.404826), 1, 0.03) << "N " << fresnel;
    if (fresnel >= 5) {
      EXPECT_NEAR(modes.roundTrip01 / asymptote(3.831706), 1, 0.04) << "N " << fresnel;
    }
  }
}

// The confocal resonator's TEM00: the prolate-spheroidal asymptote
// 16 pi^2 N exp(-4 pi N) of the loss per transit, approached as N grows.
TEST(ResonatorEigenmodes, ConfocalApproachesTheProlateAsymptote) {
  const double a = 0.1;
  double previous = 2;
  for (double fresnel : {0.75, 1.0, 1.5, 2.0}) {
    const double length = a * a / (kLambda * fresnel);
    const ResonatorEigenmodes modes =
        resonatorEigenmodes(2 * a, length / 100, length / 100, length, length);
    ASSERT_TRUE(modes.converged);
    const double transit = -std::expm1(-modes.roundTrip00 / 2);
    const double asymptote = 16 * std::numbers::pi * std::numbers::pi * fresnel *
                             std::exp(-4 * std::numbers::pi * fresnel);
    const double ratio = asymptote / transit;
    EXPECT_GT(ratio, 1) << "N " << fresnel;
    EXPECT_LT(ratio, previous) << "N " << fresnel;
    previous = ratio;
  }
  EXPECT_LT(previous, 1.08);
}

// A stop beyond 3.5 of the Gaussian's radii leaves the Gaussian: its radius to
// 1e-4, and the loss near first-order perturbation theory's, twice what the
// clipped Gaussian loses at each stop.
TEST(ResonatorEigenmodes, WideBoreLeavesTheGaussian) {
  for (double L : {50.0, 44.0}) {
    const double D = 0.33, R1 = 2, R2 = 5, Lr = 50;
    const GaussianMode gaussian = gaussianMode(resonatorGeometry(D, R1, R2, L, Lr));
    ASSERT_GE(D / 2, 3.5 * std::max(gaussian.radiusRear, gaussian.radiusOut));
    const ResonatorEigenmodes modes = resonatorEigenmodes(D, R1, R2, L, Lr);
    ASSERT_TRUE(modes.converged);
    EXPECT_NEAR(modes.radiusRear / gaussian.radiusRear, 1, 1e-4);
    EXPECT_NEAR(modes.radiusOut / gaussian.radiusOut, 1, 1e-4);
    const double a2 = D * D / 4;
    const double clipped = std::exp(-2 * a2 / (gaussian.radiusRear * gaussian.radiusRear)) +
                           std::exp(-2 * a2 / (gaussian.radiusOut * gaussian.radiusOut));
    // Each stop is crossed twice a round trip where it stands off its mirror.
    const double crossings = L == Lr ? 1 : 2;
    const double ratio = modes.roundTrip00 / (2 * crossings * clipped);
    EXPECT_GT(ratio, 0.5) << L;
    EXPECT_LT(ratio, 2) << L;
  }
}

// Every stop beyond 4 Gaussian radii: the propagated eigenmode's area is the
// Gaussian's mean of pi w(z)^2.
TEST(ResonatorEigenmodes, WideBoreAreaIsTheGaussians) {
  for (double L : {50.0, 40.0}) {
    const ResonatorGeometry geometry = resonatorGeometry(0.4, 2, 5, L, 50);
    const GaussianMode gaussian = gaussianMode(geometry);
    ASSERT_GE(geometry.stop, 4 * std::max(gaussian.radiusRear, gaussian.radiusOut));
    const RoundTripSolution solution =
        solveRoundTrip(geometry, resonatorEigenmodes(0.4, 2, 5, L, 50).nodes);
    EXPECT_NEAR(eigenmodeArea(geometry, solution) / gaussian.area, 1, 1e-4) << L;
  }
}

// The round trip from either stop has the same eigenvalues: swapping the
// mirrors changes nothing but which end is which.
TEST(ResonatorEigenmodes, SwappedMirrorsGiveTheSameModes) {
  struct Design {
    double D, R1, R2, L, Lr;
  };
  for (const Design& d : {Design{0.114, 0.4155, 0.4439, 41.37, 41.37}, Design{0.2, 2, 5, 40, 50},
                          Design{0.114, 0.4155, 0.4439, 41.37, 41.40}}) {
    const ResonatorEigenmodes forward = resonatorEigenmodes(d.D, d.R1, d.R2, d.L, d.Lr);
    const ResonatorEigenmodes swapped = resonatorEigenmodes(d.D, d.R2, d.R1, d.L, d.Lr);
    EXPECT_NEAR(swapped.roundTrip00 / forward.roundTrip00, 1, 1e-9) << d.R1;
    EXPECT_NEAR(swapped.roundTrip01 / forward.roundTrip01, 1, 1e-9) << d.R1;
    EXPECT_NEAR(swapped.modeArea / forward.modeArea, 1, 1e-6) << d.R1;
    EXPECT_NEAR(swapped.radiusRear / forward.radiusOut, 1, 1e-6) << d.R1;
  }
}

// More nodes than the losses settled at change nothing that matters, and the
// area's planes are converged.
TEST(ResonatorEigenmodes, NodeCountAndPlanesConverge) {
  const ResonatorGeometry geometry = resonatorGeometry(0.372, 2.099, 2.167, 180, 209.8);
  const ResonatorEigenmodes modes = resonatorEigenmodes(0.372, 2.099, 2.167, 180, 209.8);
  ASSERT_TRUE(modes.converged);
  const RoundTripSolution more = solveRoundTrip(geometry, 2 * modes.nodes);
  EXPECT_NEAR(-2 * std::log(std::abs(more.gamma00)) / modes.roundTrip00, 1, 1e-5);
  EXPECT_NEAR(-2 * std::log(std::abs(more.gamma01)) / modes.roundTrip01, 1, 1e-5);
  // Too few nodes is caught, not taken for a gain.
  const RoundTripSolution few = solveRoundTrip(geometry, 12);
  EXPECT_FALSE(std::abs(few.gamma00) <= 1 && std::abs(few.gamma01) <= 1 &&
               std::fabs(-2 * std::log(std::abs(few.gamma00)) / modes.roundTrip00 - 1) < 1e-2);
  const RoundTripSolution solution = solveRoundTrip(geometry, modes.nodes);
  EXPECT_NEAR(eigenmodeArea(geometry, solution, 4) / modes.modeArea, 1, 1e-4);
}

// A gap whose segment's Fresnel number is beyond the direct kernel's reach: the
// tube with the stop's spill against the direct kernel where both
// can be had, and its limit, the stops at the mirrors.
TEST(ResonatorEigenmodes, ShortGapAgreesWithTheDirectKernel) {
  struct Case {
    double D, R1, R2, L, Lr;
    int directNodes;
    double tolerance00, tolerance01;
  };
  // Gap segments of Fresnel number about 130, the mirror focusing by 1 - A =
  // 0.0096 and 0.048 across the gap.
  for (const Case& c : {Case{0.114, 0.4155, 0.4439, 41.37, 41.77, 614, 0.01, 0.01},
                        Case{0.2565, 0.4155, 0.4446, 39.544, 41.544, 640, 0.03, 0.07}}) {
    const ResonatorGeometry geometry = resonatorGeometry(c.D, c.R1, c.R2, c.L, c.Lr);
    const RoundTripSolution direct = solveRoundTrip(geometry, c.directNodes, 1e9);
    const RoundTripSolution folded = solveRoundTrip(geometry, 40, 0);
    EXPECT_NEAR(std::log(std::abs(folded.gamma00)) / std::log(std::abs(direct.gamma00)), 1,
                c.tolerance00)
        << c.D;
    EXPECT_NEAR(std::log(std::abs(folded.gamma01)) / std::log(std::abs(direct.gamma01)), 1,
                c.tolerance01)
        << c.D;
  }
  const ResonatorEigenmodes atMirrors = resonatorEigenmodes(0.114, 0.4155, 0.4439, 41.37, 41.37);
  const ResonatorEigenmodes nearMirrors =
      resonatorEigenmodes(0.114, 0.4155, 0.4439, 41.37, 41.37 + 2e-6);
  EXPECT_NEAR(nearMirrors.roundTrip00 / atMirrors.roundTrip00, 1, 2e-3);
}

// The designs the tables misjudge, against an independent solution of the same
// eigenproblem (its figures to two digits).
TEST(ResonatorEigenmodes, StabilityEdgeAndOrdinaryDesigns) {
  struct Case {
    double D, R1, R2, L, Lr;
    double loss00, loss01;  // %, round trip
    double tightRadius;     // um, 0 where not given
  };
  for (const Case& c : {Case{0.114, 0.4155, 0.4439, 41.37, 41.37, 0.90, 3.6, 430},
                        Case{0.372, 2.099, 2.167, 180, 209.8, 0.15, 0.44, 1280},
                        Case{0.2, 2, 5, 40, 50, 0.009, 0, 0}}) {
    const ResonatorEigenmodes modes = resonatorEigenmodes(c.D, c.R1, c.R2, c.L, c.Lr);
    ASSERT_TRUE(modes.resonator && modes.converged) << c.D;
    EXPECT_NEAR(modes.roundTrip00 * 100 / c.loss00, 1, 0.04) << c.D;
    if (c.loss01 > 0) {
      EXPECT_NEAR(modes.roundTrip01 * 100 / c.loss01, 1, 0.04) << c.D;
    }
    if (c.tightRadius > 0) {
      EXPECT_NEAR(modes.radiusRear * 1e4 / c.tightRadius, 1, 0.03) << c.D;
    }
    EXPECT_NEAR(modes.passLoss00, 1 - modes.gamma00, 0);
    EXPECT_NEAR(modes.roundTrip00, -2 * std::log(modes.gamma00), 1e-15);
  }
  // The clipped modes fill 40-49 % less of the tube than the Gaussian says.
  for (double L : {41.37}) {
    const ResonatorEigenmodes modes = resonatorEigenmodes(0.114, 0.4155, 0.4439, L, 41.37);
    const double gaussian = gaussianMode(resonatorGeometry(0.114, 0.4155, 0.4439, L, 41.37)).area;
    EXPECT_GT(modes.modeArea / gaussian, 0.51);
    EXPECT_LT(modes.modeArea / gaussian, 0.60);
  }
}

// Near a confocal resonator with short gaps the losses are 1e-9 to 2e-7 a pass:
// the direct kernel on enough nodes for the gap is the reference, the spilled
// gaps' losses agree with it within their stated accuracy, and the mode taken
// is the Gaussian-like one.
TEST(ResonatorEigenmodes, NearConfocalSpilledLossesAgreeWithTheDirectKernel) {
  struct Design {
    double D, R1, R2, L, Lr;
    int directNodes;  // 3.7 times the gap's Fresnel number and some
  };
  for (const Design& d : {Design{0.34542555, 1.80786, 1.8078654, 180, 180.8077, 2300},
                          Design{0.34542555, 1.80786, 1.8078654, 180, 181.5, 1300},
                          Design{0.3827, 1.825462, 1.825579, 180, 182.5618, 900}}) {
    const ResonatorGeometry geometry = resonatorGeometry(d.D, d.R1, d.R2, d.L, d.Lr);
    const ResonatorEigenmodes modes = resonatorEigenmodes(d.D, d.R1, d.R2, d.L, d.Lr);
    ASSERT_TRUE(modes.converged) << d.Lr;
    const RoundTripSolution direct = solveRoundTrip(geometry, d.directNodes, 1e9);
    ASSERT_TRUE(direct.converged) << d.Lr;
    const double exact = 1 - std::abs(direct.gamma00);
    EXPECT_LT(exact, 2e-7) << d.Lr;
    EXPECT_NEAR(modes.passLoss00, exact,
                kSpilledAccuracy.ofLoss * exact + kSpilledAccuracy.absolute)
        << d.Lr;
    const GaussianMode gaussian = gaussianMode(geometry);
    EXPECT_NEAR(modes.radiusRear / gaussian.radiusRear, 1, 0.05) << d.Lr;
    EXPECT_NEAR(modes.radiusOut / gaussian.radiusOut, 1, 0.05) << d.Lr;
  }
}

TEST(ResonatorEigenmodes, TubeLongerThanTheResonatorIsNone) {
  const ResonatorEigenmodes modes = resonatorEigenmodes(0.2, 2, 5, 51, 50);
  EXPECT_FALSE(modes.resonator);
  EXPECT_FALSE(modes.converged);
  EXPECT_FALSE(resonatorEigenmodes(0.2, std::nan(""), 5, 40, 50).resonator);
  // A bore no node count can resolve is a resonator whose losses are unknown.
  const ResonatorEigenmodes wide = resonatorEigenmodes(20, 2, 5, 40, 50);
  EXPECT_TRUE(wide.resonator);
  EXPECT_FALSE(wide.converged);
}

// A thread borrowed or not, the same bits: the parts split off are independent.
class OneSpare : public SpareThreads {
 public:
  bool tryTake() override { return std::exchange(free_, false); }
  void giveBack() override { free_ = true; }

 private:
  bool free_ = true;
};

// The direct gaps' sides and orders beside each other, and on fewer nodes the
// spilled gaps' sides and orders (1 cm and 15 cm gaps at the stability edge).
TEST(ResonatorEigenmodes, ABorrowedThreadChangesNoBit) {
  struct Case {
    double D, R1, R2, L, Lr;
    int nodes;
  };
  for (const Case& c :
       {Case{0.372, 2.099, 2.167, 180, 209.8, 160},
        Case{0.2565, 0.4155, 0.4446, 39.544, 41.544, 100},
        Case{1.3607261365226808, 2.099, 3.1485, 179.8937033777747, 209.8937033777747, 80}}) {
    const ResonatorGeometry geometry = resonatorGeometry(c.D, c.R1, c.R2, c.L, c.Lr);
    const RoundTripSolution alone = solveRoundTrip(geometry, c.nodes);
    OneSpare spare;
    const BorrowingFrom borrowing(spare);
    const RoundTripSolution beside = solveRoundTrip(geometry, c.nodes);
    EXPECT_EQ(beside.gamma00, alone.gamma00) << c.D;
    EXPECT_EQ(beside.gamma01, alone.gamma01) << c.D;
    EXPECT_TRUE(beside.mode00 == alone.mode00 && beside.mode01 == alone.mode01) << c.D;
    EXPECT_TRUE(beside.leavingRear == alone.leavingRear && beside.leavingOut == alone.leavingOut)
        << c.D;
  }
}

// Left for later, the leaving fields are the ones had at once, whichever way
// they leave the stop: through the direct gap, at the mirror, through a spilled
// gap's kernel, and as the stop's image through a gap too fine for one.
TEST(ResonatorEigenmodes, LeavingFieldsBuiltLaterHaveTheSameBits) {
  struct Case {
    double D, R1, R2, L, Lr;
    int nodes;
    double spillAbove;
  };
  for (const Case& c : {Case{0.372, 2.099, 2.167, 180, 209.8, 160, kSpilledGapFresnel},
                        Case{0.2, 1, 2, 60, 60, 60, kSpilledGapFresnel},
                        Case{0.114, 0.4155, 0.4439, 41.37, 41.77, 40, 0},
                        Case{1, 2, 5, 60, 62, 40, kSpilledGapFresnel}}) {
    const ResonatorGeometry geometry = resonatorGeometry(c.D, c.R1, c.R2, c.L, c.Lr);
    const RoundTripSolution atOnce = solveRoundTrip(geometry, c.nodes, c.spillAbove);
    RoundTripSolution later = solveRoundTrip(geometry, c.nodes, c.spillAbove, nullptr, false);
    EXPECT_EQ(later.leavingRear.size(), 0) << c.D;
    ASSERT_TRUE(later.sides) << c.D;
    leaveStops(later);
    EXPECT_FALSE(later.sides) << c.D;
    EXPECT_EQ(later.rule.r, atOnce.rule.r) << c.D;
    EXPECT_TRUE(later.leavingRear == atOnce.leavingRear && later.leavingOut == atOnce.leavingOut)
        << c.D;
  }
}

}  // namespace
}  // namespace hene
