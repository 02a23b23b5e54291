/*
 * Runs one mixed grid of designs through runDesigns with different thread counts and compares what
 * the callbacks deliver. The helper table builds the rows twice, on the calling thread and on the
 * workers, and requires both texts to agree. The other tests watch the progress counts and an
 * exception thrown by a callback.
 */
#include "batch/design_runs.h"

#include <gtest/gtest.h>

#include "batch/design_list.h"
#include "design/design_run.h"
#include "design/result_csv.h"

namespace hene {
namespace {

// Accepted designs of both regimes, rejections, non-lasing ones and faults
// (D = 0, R1 = 0) mixed, so that the threads finish out of order.
DesignGrid mixedDesigns() {
  return DesignGrid({SweepValues::parse("0,0.15,0.3", "--D"), SweepValues::parse("0,1,5", "--R1"),
                     SweepValues::parse("2,5", "--R2"), SweepValues::parse("50,150", "--L"),
                     SweepValues::parse("60:160:50", "--Lr"), SweepValues::parse("1,40", "--G")});
}

std::string table(const DesignList& designs, unsigned jobs,
                  std::vector<std::uint64_t>* progress = nullptr) {
  std::string text;
  std::uint64_t index = 0;
  DesignRunCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) {
    // The callback gets no index, so the position is counted here; this needs no lock because
    // results arrive on the calling thread.
    const DesignInputs expected = designs.at(index++);
    EXPECT_EQ(result.inputs.D, expected.D);
    EXPECT_EQ(result.inputs.Lr, expected.Lr);
    EXPECT_EQ(result.inputs.G, expected.G);
    appendCsvRow(text, result);
  };
  // The same rows made on the worker threads and joined in order.
  std::string joined;
  callbacks.format = appendCsvRow;
  // Copied at once, because the batch's text buffer is cleared and filled again for a later batch.
  callbacks.formatted = [&](std::string_view rows) { joined.append(rows); };
  if (progress) callbacks.progress = [&](std::uint64_t done) { progress->push_back(done); };
  runDesigns(designs, jobs, callbacks);
  // Catches results missing at the end, which the comparisons inside the callback cannot notice.
  EXPECT_EQ(index, designs.size());
  EXPECT_EQ(joined, text) << jobs << " jobs";
  return text;
}

TEST(SweepRunner, TheTableIsTheSameInOrderWhateverTheThreads) {
  const DesignGrid designs = mixedDesigns();
  const std::string one = table(designs, 1);
  // Makes sure that the grid really yields faults and accepted designs, or equal tables would
  // prove little.
  EXPECT_NE(one.find(",fault,"), std::string::npos);
  EXPECT_NE(one.find(",accepted,"), std::string::npos);
  // runDesigns caps jobs at the available cores, so 64 may run on fewer threads.
  for (unsigned jobs : {2u, 7u, 64u}) EXPECT_EQ(table(designs, jobs), one) << jobs << " jobs";
}

TEST(SweepRunner, ProgressRisesToTheTotal) {
  const DesignGrid designs = mixedDesigns();
  std::vector<std::uint64_t> progress;
  table(designs, 4, &progress);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), designs.size());
}

TEST(SweepRunner, AFailureOfTheConsumerStopsTheWorkers) {
  const DesignGrid designs = mixedDesigns();
  DesignRunCallbacks callbacks;
  int seen = 0;
  callbacks.result = [&](const DesignResult&) {
    // Thrown on the calling thread in the middle of the run; seen staying at 5 shows that no
    // further result was handed over.
    if (++seen == 5) throw std::runtime_error("disk full");
  };
  EXPECT_THROW(runDesigns(designs, 4, callbacks), std::runtime_error);
  EXPECT_EQ(seen, 5);
}

}  // namespace
}  // namespace hene
