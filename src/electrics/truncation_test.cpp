#include "electrics/truncation.h"

#include <gtest/gtest.h>

#include "base/number_format.h"

namespace hene {
namespace {

struct Cut {
  double value;
  int decimals;
  const char* printed;
};

TEST(Truncation, CutsTheStoredValueAndPrintsTheUnroundedQuotient) {
  const Cut cases[] = {
      {0.16f, 2, " .15 "},   // stored just below 0.16
      {0.2f, 2, " .2 "},     // stored just above 0.2
      {25.3f, 1, " 25.2 "},  // stored just below 25.3
      {30.0f, 1, " 30 "},
      {15.4f, 1, " 15.3 "},
      {0.00186f, 4, " 1.8E-003 "},
      {0.0000999f, 4, " 0 "},  // cut to nothing
      {-0.25f, 1, "-.3 "},     // floor goes towards minus infinity
      {0.155, 2, " .15 "},     // 15/100
      // The quotient keeps its binary error: 9/1000 and 959/10 as doubles.
      {0.0091f, 3, " 8.999999999999999E-003 "},
      {95.95f, 1, " 95.90000000000001 "},
  };
  for (const Cut& c : cases) {
    EXPECT_EQ(formatPlain(truncateDecimals(c.value, c.decimals)), c.printed)
        << c.value << " to " << c.decimals;
  }
}

}  // namespace
}  // namespace hene
