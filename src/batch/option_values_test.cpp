/*
 * Checks the option parsers at the edges of their ranges and compares each refusal word for word,
 * so a change of wording in the parsers has to be made here too. The parser of --jobs is held to
 * the same form of message.
 */
#include "batch/option_values.h"

#include <gtest/gtest.h>

#include "base/input_error.h"
#include "batch/thread_count.h"

namespace hene {
namespace {

// Gives the message of a refusal, or "accepted" when nothing was thrown, so that a value wrongly
// taken shows up as a difference of texts. An exception of another type is not caught and fails
// the test.
std::string refusal(const std::function<void()>& parse) {
  try {
    parse();
  } catch (const InputError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(OptionValuesTest, EachKindTakesItsNumbersAndNamesTheOptionInItsRefusal) {
  EXPECT_EQ(countOption("1", "--n", 1, 3), 1u);
  EXPECT_EQ(countOption("3", "--n", 1, 3), 3u);
  // The largest 64-bit value has to pass unrounded, which a detour through double would not give;
  // one more is among the refusals below.
  EXPECT_EQ(countOption("18446744073709551615", "--seed", 0, UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(positiveOption("2.5", "--x"), 2.5);
  EXPECT_EQ(nonNegativeOption("0", "--x"), 0.0);
  EXPECT_EQ(jobsOption("4096", "--jobs"), kMaxThreads);
  // The cases sit just outside the ranges (0 and 4 for 1 to 3), or are texts a looser parser would
  // take: "2.0" for a count, "inf", "nan" and "0x10" for a number.
  const struct {
    std::function<void()> parse;
    const char* message;
  } refused[] = {
      {[] { countOption("0", "--n", 1, 3); }, "option --n: '0' is no whole number from 1 to 3"},
      {[] { countOption("4", "--n", 1, 3); }, "option --n: '4' is no whole number from 1 to 3"},
      {[] { countOption("2.0", "--n", 1, 3); }, "option --n: '2.0' is no whole number from 1 to 3"},
      {[] { countOption("-1", "--n", 0, 3); }, "option --n: '-1' is no whole number from 0 to 3"},
      {[] { countOption("18446744073709551616", "--seed", 0, UINT64_MAX); },
       "option --seed: '18446744073709551616' is no whole number from 0 to 18446744073709551615"},
      {[] { positiveOption("0", "--x"); }, "option --x: '0' is no number above 0"},
      {[] { positiveOption("inf", "--x"); }, "option --x: 'inf' is no number above 0"},
      {[] { positiveOption("0x10", "--x"); }, "option --x: '0x10' is no number above 0"},
      {[] { nonNegativeOption("-0.5", "--x"); }, "option --x: '-0.5' is no number of at least 0"},
      {[] { nonNegativeOption("nan", "--x"); }, "option --x: 'nan' is no number of at least 0"},
      {[] { jobsOption("0", "--jobs"); }, "option --jobs: '0' is no number of threads (1 to 4096)"},
      {[] { jobsOption("4097", "--jobs"); },
       "option --jobs: '4097' is no number of threads (1 to 4096)"},
  };
  for (const auto& [parse, message] : refused) EXPECT_EQ(refusal(parse), message);
}

}  // namespace
}  // namespace hene
