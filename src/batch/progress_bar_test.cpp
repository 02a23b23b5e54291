/*
 * Checks the text of the progress line for given counts and times, and then what the bar sends to
 * its stream. Carriage returns count the drawings, and the text after the last one is what stays
 * on the screen.
 */
#include "batch/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace hene {
namespace {

TEST(ProgressLine, CountRateAndTimeLeftWithinTheWidth) {
  const std::string half = progressLine(500, 1000, 2.0, 79);
  EXPECT_EQ(half.size(), 79u);
  EXPECT_NE(half.find(" 500/1000  50%"), std::string::npos) << half;
  EXPECT_NE(half.find(" 250 designs/s"), std::string::npos) << half;
  EXPECT_NE(half.find(" left 0:02"), std::string::npos) << half;
  // The text takes 38 of the 79 characters and the brackets 2, which leaves 39; half of that,
  // rounded down, is 19 filled.
  EXPECT_EQ(half.find("[" + std::string(19, '#') + std::string(20, '.') + "]"), 0u) << half;

  EXPECT_NE(progressLine(1000, 1000, 3725, 79).find(" took 1:02:05"), std::string::npos);
  // With nothing done there is no rate to tell, and so no time left.
  EXPECT_EQ(progressLine(0, 1000, 0, 79).find("designs/s"), std::string::npos);
  // The counts and the rate alone are longer than 30 here, so the line has to be cut.
  EXPECT_LE(progressLine(123456789, 987654321, 1, 30).size(), 30u);
}

TEST(ProgressBar, RedrawsInPlaceAndEndsTheLine) {
  std::ostringstream out;
  ProgressBar bar(out, 10);
  bar.update(1);
  bar.update(2);  // too soon after the first: not drawn
  bar.update(10);
  bar.finish();
  const std::string text = out.str();
  // Counts on the second update coming within a tenth of a second of the first; the third is drawn
  // because it reaches the total.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 2);  // the last is not drawn twice
  EXPECT_EQ(text.find(" 2/10"), std::string::npos);
  EXPECT_NE(text.find(" 10/10 100%"), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
}

TEST(ProgressBar, WorkDoneBeforeItsBudgetEndsAsCompleteWithWhatItUsed) {
  std::ostringstream out;
  ProgressBar bar(out, 1000);
  bar.update(40);
  // 601 replaces the 1000 as the total, so the line ends at 100% and tells the time taken.
  bar.finishAt(601);
  const std::string text = out.str();
  const std::string last = text.substr(text.rfind('\r'));
  EXPECT_NE(last.find(" 601/601 100%"), std::string::npos) << last;
  EXPECT_NE(last.find(" took 0:00"), std::string::npos) << last;

  // The last count drawn may be the one used, drawn against the budget.
  std::ostringstream drawnAtTheEnd;
  ProgressBar early(drawnAtTheEnd, 1000);
  early.update(601);
  // The count is the same as last drawn but the total is not, so the line has to be drawn again.
  early.finishAt(601);
  const std::string all = drawnAtTheEnd.str();
  const std::string end = all.substr(all.rfind('\r'));
  EXPECT_NE(end.find(" 601/601 100%"), std::string::npos) << end;
}

}  // namespace
}  // namespace hene
