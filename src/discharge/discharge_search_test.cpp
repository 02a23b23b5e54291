#include "discharge/discharge_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_support.h"

namespace hene {
namespace {

// Keeps what every pass looked like.
struct PassRecorder : PassObserver {
  void passStarted(const PassState& state) override { started.push_back(state); }
  void passEnded(const PassState& state) override { ended.push_back(state); }
  std::vector<PassState> started;
  std::vector<PassState> ended;
};

SearchResult search(float D, PassObserver& observer) {
  return searchDischarge(D, startPoint(D), SearchSteps{}, observer);
}

SearchResult search(float D) {
  PassObserver quiet;
  return search(D, quiet);
}

// Agreement to three significant digits.
void expectThreeDigits(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 0.005) << what;
}

struct TableRow {
  float D;
  double p, Ir, Kmax;
  int passes;
  long evaluations;
};

class DischargeSearchTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(DischargeSearchTable, EndsAtTheKnownOptimum) {
  const TableRow row = GetParam();
  PassRecorder recorder;
  const SearchResult result = search(row.D, recorder);
  EXPECT_EQ(result.end, SearchEnd::Converged);
  expectThreeDigits(result.point.p, row.p, "p");
  EXPECT_EQ(result.point.delta, 0.16f);
  expectThreeDigits(result.point.Ir, row.Ir, "Ir");
  expectThreeDigits(result.Kmax, row.Kmax, "Kmax");
  EXPECT_EQ(result.passes, row.passes);
  EXPECT_EQ(result.evaluations, row.evaluations);
  EXPECT_EQ(recorder.started.size(), static_cast<std::size_t>(row.passes));
  // None of these searches needs the tenfold reduction.
  EXPECT_EQ(std::abs(result.steps.p), 0.05f);
  EXPECT_EQ(std::abs(result.steps.delta), 0.01f);
  EXPECT_EQ(std::abs(result.steps.Ir), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(BoreDiameters, DischargeSearchTable,
                         ::testing::Values(TableRow{0.1f, 2.65, 7.2, 0.0053, 8, 167},
                                           TableRow{0.15f, 1.83, 11.8, 0.00294, 10, 166},
                                           TableRow{0.2f, 1.5, 15.4, 0.00186, 9, 147},
                                           TableRow{0.3f, 1.12, 21.6, 0.000941, 7, 131},
                                           TableRow{0.5f, 0.7, 37, 0.00038, 6, 136},
                                           TableRow{1.0f, 0.4, 68, 0.000104, 5, 167}));

TEST(DischargeSearch, StartPointFollowsTheBore) {
  const DischargePoint start = startPoint(0.2f);
  EXPECT_EQ(start.p, 1.75f);
  EXPECT_EQ(start.delta, 0.16f);
  EXPECT_EQ(start.Ir, 2.4f);
}

TEST(DischargeSearch, TwoMillimetreBorePassByPass) {
  PassRecorder recorder;
  search(0.2f, recorder);
  ASSERT_EQ(recorder.ended.size(), 9u);
  const PassState& first = recorder.ended.front();
  expectThreeDigits(first.point.p, 3.1, "p after the first pass");
  expectThreeDigits(first.point.delta, 0.14, "delta after the first pass");
  expectThreeDigits(first.point.Ir, 6.4, "Ir after the first pass");
  expectThreeDigits(first.bestGain, 0.00147, "gain after the first pass");
  // Signs carried into the last pass, and flipped by it.
  const PassState& lastStart = recorder.started.back();
  EXPECT_EQ(lastStart.steps.p, -0.05f);
  EXPECT_EQ(lastStart.steps.delta, -0.01f);
  EXPECT_EQ(lastStart.steps.Ir, 0.5f);
  const PassState& lastEnd = recorder.ended.back();
  EXPECT_EQ(lastEnd.steps.p, 0.05f);
  EXPECT_EQ(lastEnd.steps.delta, 0.01f);
  EXPECT_EQ(lastEnd.steps.Ir, -0.5f);
}

TEST(DischargeSearch, TenthOfAMillimetreClimbsOutOfNegativeGain) {
  PassRecorder recorder;
  const SearchResult result = search(0.01f, recorder);
  ASSERT_FALSE(recorder.started.empty());
  EXPECT_LT(recorder.started.front().bestGain, 0.0f);
  EXPECT_EQ(result.end, SearchEnd::Converged);
  expectThreeDigits(result.point.p, 25.8, "p");
  expectThreeDigits(result.point.delta, 0.06, "delta");
  expectThreeDigits(result.point.Ir, 0.12, "Ir");
  expectThreeDigits(result.Kmax, 0.00665, "Kmax");
  EXPECT_EQ(result.passes, 4);
  EXPECT_EQ(result.evaluations, 601);
}

TEST(DischargeSearch, ZeroBoreIsADivisionByZero) {
  EXPECT_EQ(testing::faultOf([] { startPoint(0.0f); }), 11);
}

// A flat gain: an equal trial neither reverses a step nor continues a climb,
// so each line search ends one step on, and the second pass finds nothing new.
float flatGain(float, float, float, float) { return 0.001f; }

TEST(DischargeSearch, EqualGainNeitherReversesNorClimbs) {
  PassObserver quiet;
  const SearchResult result =
      searchDischarge(1.0f, DischargePoint{1.0f, 0.5f, 10.0f}, SearchSteps{}, quiet, {}, flatGain);
  EXPECT_EQ(result.end, SearchEnd::Converged);
  EXPECT_EQ(result.passes, 2);
  EXPECT_EQ(result.evaluations, 2 * 7);
  EXPECT_NEAR(result.point.p, 1.1, 1e-6);
  EXPECT_NEAR(result.point.delta, 0.52, 1e-6);
  EXPECT_EQ(result.point.Ir, 11.0f);
  EXPECT_EQ(result.steps.p, 0.05f);
}

// Negative everywhere, better towards larger p: the passes keep reducing the
// steps, each by ten and keeping its sign.
float negativeGain(float, float p, float, float) { return p < 2.0f ? -1.0f : -2.0f; }

TEST(DischargeSearch, StepsShrinkTenfoldWhileNoGainIsFound) {
  PassRecorder recorder;
  const SearchResult result =
      searchDischarge(1.0f, DischargePoint{1.0f, 0.5f, 10.0f}, SearchSteps{-0.05f, 0.01f, 0.5f},
                      recorder, SearchLimits{60}, negativeGain);
  ASSERT_GE(recorder.started.size(), 3u);
  // Each reduction divides the stored step, so the binary error accumulates.
  const float once = static_cast<float>(double(-0.05f) / 10);
  const float twice = static_cast<float>(double(once) / 10);
  EXPECT_EQ(recorder.started[1].steps.p, once);
  EXPECT_EQ(recorder.started[2].steps.p, twice);
  EXPECT_FLOAT_EQ(recorder.started[2].steps.Ir, 0.005f);
  EXPECT_EQ(recorder.started[2].Kmax, 0.0f);
  // Without a limit this would go on for ever.
  EXPECT_EQ(result.end, SearchEnd::TooLong);
  EXPECT_EQ(result.evaluations, 60);
}

// No search for a real tube comes near the evaluation budget, and every one
// of them ends at a physical point: the guard never touches these.
TEST(DischargeSearch, EveryBoreFromAboutAHundredthToTwentySixCentimetresConverges) {
  long most = 0;
  const int points = 4000;
  for (int i = 0; i <= points; ++i) {
    const float D = static_cast<float>(0.009 * std::pow(26.0 / 0.009, double(i) / points));
    const SearchResult result = search(D);
    ASSERT_EQ(result.end, SearchEnd::Converged) << "D = " << D;
    ASSERT_TRUE(isPhysical(result.point)) << "D = " << D;
    ASSERT_GT(result.Kmax, 0.0f) << "D = " << D;
    most = std::max(most, result.evaluations);
  }
  EXPECT_LT(most, 1000);
}

// Outside that range the search is stopped, quickly, instead of showing a
// negative pressure or running for millions of evaluations.
class DischargeSearchOutOfRange : public ::testing::TestWithParam<float> {};

TEST_P(DischargeSearchOutOfRange, IsStoppedWithinTheBudget) {
  const SearchResult result = search(GetParam());
  EXPECT_NE(result.end, SearchEnd::Converged);
  EXPECT_LE(result.evaluations, SearchLimits{}.maxEvaluations);
}

INSTANTIATE_TEST_SUITE_P(Diameters, DischargeSearchOutOfRange,
                         ::testing::Values(1e-4f, 0.001f, 0.005f, 0.0085f, 27.0f, 100.0f, 5000.0f,
                                           1e4f));

TEST(DischargeSearch, PhysicalPoint) {
  EXPECT_TRUE(isPhysical({1.5f, 0.16f, 15.4f}));
  EXPECT_FALSE(isPhysical({-0.1f, 0.16f, 15.4f}));
  EXPECT_FALSE(isPhysical({1.5f, -0.01f, 15.4f}));
  EXPECT_FALSE(isPhysical({1.5f, 1.01f, 15.4f}));
  EXPECT_FALSE(isPhysical({1.5f, 0.16f, -0.5f}));
}

}  // namespace
}  // namespace hene
