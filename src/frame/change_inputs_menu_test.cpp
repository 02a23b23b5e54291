/*
 * Types one answer per case into a fresh console, then checks both the state returned and the rows
 * on the last frame.
 */
#include "frame/change_inputs_menu.h"

#include <gtest/gtest.h>

#include "console/console_test_support.h"

namespace hene {
namespace {

TEST(ChangeInputsMenu, OffersDOrTheResonatorFromTheCursor) {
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
    // The menu has to start where the cursor stands: from row 16 its lines and the question fill
    // 16 to 18, and rows 15 and 19 stay empty.
    rig.console.moveCursor(16, 1, testPlace);
    EXPECT_EQ(changeInputsMenu(rig.console), answer.next) << answer.typed;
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

}  // namespace
}  // namespace hene
