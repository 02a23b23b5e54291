/*
 * Checks the title screen's rows and that an arbitrary typed answer leads to the discharge stage.
 */
#include "dialogue/title.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace hene {
namespace {

TEST(Title, ShowsTheProgramNameAndWaitsForEnter) {
  testing::ConsoleRig rig("anything\n");
  // Text placed on row 12 beforehand must be gone afterwards, which proves the title clears the
  // screen.
  rig.console.showAt({12, 1}, "left over");
  EXPECT_EQ(showTitle(rig.console), NavigationState::Discharge);
  // The first frame of every golden dialogue.
  const testing::Rows title = {
      {1, ""},
      {2, ""},
      {3, ""},
      {4, "         П Р О Г Р А М М А   Р А С Ч Е Т А  Не-Ne  Л А З Е Р А"},
      {5, ""},
      {6, ""},
      {7, "             Нажмите ENTER"},
      {8, ""},
      {12, ""},
  };
  EXPECT_TRUE(testing::showsRows(rig.lastFrame(), title));
}

}  // namespace
}  // namespace hene
