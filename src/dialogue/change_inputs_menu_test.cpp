/*
 * Drives the change-inputs menu with typed answers and compares both the next stage and the screen
 * rows. One test starts it at a chosen cursor position, the other straight after a failed
 * resonator stage.
 */
#include "dialogue/change_inputs_menu.h"

#include <gtest/gtest.h>

#include "resonator/resonator_screens.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

TEST(ChangeInputsMenu, OffersDOrTheResonatorFromTheCursor) {
  // The answer is compared as a number, so "2.0" counts as 2, while "2.5", an empty line and
  // letters lead to Title.
  const struct {
    const char* typed;
    NavigationState next;
  } answers[] = {
      {"2\n", NavigationState::ResonatorInput}, {"2.0\n", NavigationState::ResonatorInput},
      {"1\n", NavigationState::Title},          {"0\n", NavigationState::Title},
      {"\n", NavigationState::Title},           {"abc\n", NavigationState::Title},
      {"2.5\n", NavigationState::Title},
  };
  for (const auto& answer : answers) {
    testing::ConsoleRig rig(answer.typed);
    rig.console.moveCursor(16, 1, testPlace);
    EXPECT_EQ(changeInputsMenu(rig.console), answer.next) << answer.typed;
    // The blank rows 15 and 19 show that nothing is written outside the menu's three rows.
    const testing::Rows menu = {
        {15, ""},
        {16, "Для изменения D введите 1"},
        {17, "Для изменения R1,R2,L введите 2"},
        {18, "?"},
        {19, ""},
    };
    EXPECT_TRUE(testing::showsRows(rig.lastFrame(), menu)) << answer.typed;
  }
}

// The stage writes the failure below the inputs and returns; the navigation
// loop then runs the change-inputs menu from the cursor.
TEST(ChangeInputsMenu, FollowsAFailedGenerationConditionBelowTheInputs) {
  DesignState state_;
  state_.D = 0.15f;
  state_.Kmax = 0;
  // A marker value: if the stage computed a divergence, it would be overwritten.
  state_.theta = 99;
  testing::ConsoleRig rig_("1\n1000\n30\n35\n");
  EXPECT_EQ(runResonatorStage(rig_.console, state_), NavigationState::ChangeInputs);
  EXPECT_EQ(state_.theta, 99.0f);  // no divergence without generation
  EXPECT_NEAR(state_.loss00, 5.95e-4, 3e-6);

  // The same rig is kept, so the menu continues on row 17, right below the failure message.
  rig_.type("2\n");
  EXPECT_EQ(changeInputsMenu(rig_.console), NavigationState::ResonatorInput);
  const testing::Rows menu = {
      {15, "    Длина резонатора,         см   Lr =35"},
      {16, "Условие генерации не выполняется,измените исходные данные"},
      {17, "Для изменения D введите 1"},
      {18, "Для изменения R1,R2,L введите 2"},
      {19, "?"},
  };
  EXPECT_TRUE(testing::showsRows(rig_.lastFrame(), menu));
}

}  // namespace
}  // namespace hene
