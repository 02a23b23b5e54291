/*
 * Draws the result screen in two blocks, TEM00 above TEM01, and turns the menu answer into the
 * next stage. The record must already hold the accepted geometry, theta and the TEM00 losses.
 * Fractions are multiplied by 100 to show as percentages.
 */
#include "resonator/resonator_results.h"

#include "console/checked.h"
#include "console/console.h"
#include "frame/design_state.h"
#include "resonator/mode_loss.h"
#include "resonator/resonator_texts.h"

namespace hene {

using namespace resonator_text;

NavigationState showResonatorResults(Console& console, DesignState& state,
                                     const LossTables& tables) {
  console.clearScreen();
  console.showAt(2, 15, kResultsTitle);

  console.showAt(4, 20, kTem00Heading);
  console.showAt(6, 5, kBeamDiameter);
  console.showValueAt(6, 51, "#.###", state.Dp);
  console.showAt(7, 5, kDivergence);
  console.showValueAt(7, 51, "#.##", state.theta);
  console.showAt(8, 5, kFillRatio);
  console.showValueAt(8, 51, "##.##", 100 * double(state.fillRatio));
  console.showAt(9, 5, kDiffractionLoss);
  console.showValueAt(9, 51, "##.##", double(state.diffLoss) * 100);
  console.showAt(10, 5, kMisalignmentLoss);
  console.showValueAt(10, 51, "##.##", 100 * double(state.misLoss));

  // Must stay between the two blocks: it overwrites diffLoss and misLoss, which the lines above
  // still show for TEM00 and the lines below show for TEM01.
  state.loss01 = modeLoss(state, tables, 1);

  // The TEM01 beam is taken 1.5 times wider, but never wider than the bore.
  float tem01Diameter = store(1.5 * double(state.Dp));
  // With Dp = 0.0756 the diameter is 0.1134 in a bore of 0.2, but 0.1 in a bore of 0.1.
  if (state.D < tem01Diameter) tem01Diameter = state.D;
  console.showAt(12, 20, kTem01Heading);
  console.showAt(14, 5, kBeamDiameter);
  console.showValueAt(14, 51, "#.###", tem01Diameter);
  console.showAt(15, 5, kDivergence);
  console.showValueAt(15, 51, "#.##", 1.5 * double(state.theta));
  console.showAt(16, 5, kDiffractionLoss);
  // One digit wider than for TEM00, so that a loss of 1 fits as 100.00.
  console.showValueAt(16, 51, "###.##", double(state.diffLoss) * 100);
  console.showAt(17, 5, kMisalignmentLoss);
  console.showValueAt(17, 51, "##.##", 100 * double(state.misLoss));

  console.showAt(20, 5, kChangeResonator);
  const float answer = console.askAt(22, 5, kGoToPower);
  return answer == 1.0f ? NavigationState::ResonatorInput : NavigationState::Power;
}

}  // namespace hene
