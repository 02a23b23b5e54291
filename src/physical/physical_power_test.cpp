#include "physical/physical_power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "physical/mode_area.h"
#include "physical/round_trip.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_geometry.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

// D 0.2, R1 6.5, R2 9.7, L 50, Lr 60, G 1 %: the dialogue's jump example.
constexpr PhysicalDesign kJumpExample{0.2, 6.5, 9.7, 50, 60, 1};

PhysicalDesign withR1(double R1) {
  PhysicalDesign d = kJumpExample;
  d.R1 = R1;
  return d;
}

// Along R1 near a confocal resonator with short gaps, an earlier treatment of
// the gap (the mirror folded into the tube, the stop an edge wave) had ranked
// a mode of mixed radial order, twice the Gaussian's area, above the
// Gaussian-like one, and the power jumped with it (91.7, 168.8, 165.5, 164.9
// mW). The direct kernel and the Cartesian grid have the Gaussian-like mode
// lowest by far: the power follows its area.
TEST(PhysicalPower, NearConfocalPowerFollowsTheGaussianLikeMode) {
  std::vector<double> powers;
  for (double R1 : {1.8075, 1.8077, 1.8079, 1.80786}) {
    const PhysicalDesign d{0.34542555, R1, 1.8078654, 180, 180.8077, 0.3};
    const PhysicalPower p = physicalPower(d);
    ASSERT_TRUE(p.lases()) << R1;
    const double gaussian = gaussianMode(resonatorGeometry(d.D, d.R1, d.R2, d.L, d.Lr)).area;
    EXPECT_NEAR(p.resonator.modeArea / gaussian, 1, 0.05) << R1;
    powers.push_back(p.power.P);
  }
  for (std::size_t i = 1; i < powers.size(); ++i)
    EXPECT_NEAR(powers[i] / powers[i - 1], 1, 0.1) << i;
}

TEST(PhysicalPower, ATubeLongerThanItsResonatorIsNoResonator) {
  PhysicalDesign d = kJumpExample;
  d.L = 60.5;
  EXPECT_EQ(physicalPower(d).stop, PhysicalStop::NoResonator);
  d.L = 60;  // the tube ends at the mirrors
  EXPECT_NE(physicalPower(d).stop, PhysicalStop::NoResonator);
}

TEST(PhysicalPower, NegativeCavityLossIsRefused) {
  PhysicalDesign d = kJumpExample;
  d.G = -100;
  EXPECT_EQ(physicalPower(d).stop, PhysicalStop::NegativeLoss);
}

// The round trip is the eigenvalue's two passes and one misalignment loss,
// the misalignment the dialogue's formula on the eigenmode's per-pass loss:
// in double it agrees with the dialogue's single-precision evaluation of the
// same geometry to float rounding.
TEST(PhysicalPower, LossesAreTheEigenvaluesAndTheDialoguesMisalignment) {
  PhysicalResonator r;
  ASSERT_EQ(physicalResonator(kJumpExample, r), PhysicalStop::Ran);
  EXPECT_NEAR(r.loss00, r.modes.roundTrip00 - std::log(1 - r.misLoss00), 1e-15);
  EXPECT_NEAR(r.loss01, r.modes.roundTrip01 - std::log(1 - r.misLoss01), 1e-15);
  DesignState s;
  s.D = 0.2f, s.R1 = 6.5f, s.R2 = 9.7f, s.L = 50, s.Lr = 60;
  ASSERT_EQ(resonatorGeometry(s), ResonatorVerdict::Accepted);
  for (const double pass : {r.modes.passLoss00, r.modes.passLoss01}) {
    s.diffLoss = float(pass);
    const double single = misalignmentLoss(s);
    const double exact = misalignmentLoss(MisalignmentGeometry{
        0.2, 6.5, 9.7, 50, 60, waistFromRearMirror(6.5, 9.7, 60), double(s.diffLoss)});
    EXPECT_NEAR(exact, single, 1e-5 * single) << pass;
  }
}

// Swapping the mirrors swaps the tube ends: the losses, the area and so the
// power stay.
TEST(PhysicalPower, TheSameWithTheMirrorsSwapped) {
  const PhysicalPower a = physicalPower(kJumpExample);
  PhysicalDesign swapped = kJumpExample;
  std::swap(swapped.R1, swapped.R2);
  const PhysicalPower b = physicalPower(swapped);
  ASSERT_TRUE(a.lases());
  ASSERT_TRUE(b.lases());
  EXPECT_NEAR(b.resonator.loss00, a.resonator.loss00, 1e-9 * a.resonator.loss00);
  EXPECT_NEAR(b.resonator.loss01, a.resonator.loss01, 1e-9 * a.resonator.loss01);
  EXPECT_NEAR(b.power.P, a.power.P, 1e-6 * a.power.P);
  EXPECT_DOUBLE_EQ(b.Pn, a.Pn);
}

// The electrics at the physical discharge: the pump power does not depend on
// the output power, the efficiency is the power over it.
TEST(PhysicalPower, TheElectricsFollowThePhysicalDischarge) {
  const PhysicalPower a = physicalPower(kJumpExample);
  ASSERT_TRUE(a.lases());
  EXPECT_GT(a.Utr, 200);
  EXPECT_NEAR(a.Pn, a.Utr * a.resonator.discharge.Ir / 1000, 1e-12 * a.Pn);
  EXPECT_NEAR(a.efficiency, a.power.P / a.Pn / 1000, 1e-15);
}

// Smoothness along R1 where the dialogue's power jumps: neighbours 0.001 m
// apart differ by less than 1 %. Here on the stretch about the jump, with a
// coarser look at the whole of 6.3 to 6.7 (the full grid in the benchmark).
TEST(PhysicalPower, SmoothAlongR1) {
  auto largestStep = [](double from, double step, int points) {
    double previous = 0, largest = 0;
    for (int i = 0; i < points; ++i) {
      const PhysicalPower p = physicalPower(withR1(from + step * i));
      EXPECT_TRUE(p.lases()) << from + step * i;
      if (i > 0) largest = std::max(largest, std::fabs(p.power.P / previous - 1));
      previous = p.power.P;
    }
    return largest;
  };
  EXPECT_LT(largestStep(6.49, 0.001, 21), 0.01);
  EXPECT_LT(largestStep(6.3, 0.02, 21), 0.01);
}

// Along Lr the comb's spacing changes the mode count: the change found on a
// coarse look (within one regime: its test is a step by definition; G tried
// until one shows), across it the power moves by less than 1 % between
// neighbours 0.05 cm apart.
TEST(PhysicalPower, SmoothAcrossAChangeOfTheModeCount) {
  auto at = [](double G, double Lr) {
    PhysicalDesign d = kJumpExample;
    d.G = G;
    d.Lr = Lr;
    const PhysicalPower p = physicalPower(d);
    EXPECT_TRUE(p.lases()) << Lr;
    return p.power;
  };
  double G = 0, from = 0;
  for (const double tried : {1.0, 2.0, 0.5, 3.0}) {
    ConvergedPower before = at(tried, 51);
    for (double Lr = 52; Lr <= 90 && from == 0; Lr += 1) {
      const ConvergedPower here = at(tried, Lr);
      if (here.multimode == before.multimode && here.N != before.N) from = Lr - 1;
      before = here;
    }
    G = tried;
    if (from > 0) break;
  }
  ASSERT_GT(from, 0) << "no change of the mode count";
  ConvergedPower previous = at(G, from);
  double largest = 0;
  for (int i = 1; i <= 20; ++i) {
    const ConvergedPower here = at(G, from + 0.05 * i);
    if (here.multimode == previous.multimode)
      largest = std::max(largest, std::fabs(here.P / previous.P - 1));
    previous = here;
  }
  EXPECT_LT(largest, 0.01) << "G " << G << " Lr " << from;
}

// Along D the regime may change (its test is a step by definition); within a
// regime the third differences stay below 0.5 % of P: no hidden step.
TEST(PhysicalPower, NoHiddenStepAlongTheBore) {
  std::vector<PhysicalPower> along;
  for (int i = 0; i <= 40; ++i) {
    PhysicalDesign d = kJumpExample;
    d.D = 0.17 + 0.0005 * i;
    along.push_back(physicalPower(d));
    ASSERT_TRUE(along.back().lases()) << d.D;
  }
  int checked = 0;
  for (std::size_t i = 3; i < along.size(); ++i) {
    const bool regime = along[i].power.multimode;
    if (along[i - 1].power.multimode != regime || along[i - 2].power.multimode != regime ||
        along[i - 3].power.multimode != regime)
      continue;
    const double third = along[i].power.P - 3 * along[i - 1].power.P + 3 * along[i - 2].power.P -
                         along[i - 3].power.P;
    EXPECT_LT(std::fabs(third), 0.005 * along[i].power.P) << i;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace hene
