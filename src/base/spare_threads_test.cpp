/*
 * Checks runBoth and runEach against a lender that counts its free threads. The tests record
 * thread ids and finished work to see where tasks ran, that an exception surfaces only after the
 * rest has ended, and that the free count returns to its start.
 */
#include "base/spare_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace hene {
namespace {

class Counted : public SpareThreads {
 public:
  explicit Counted(int free) : free_(free) {}
  bool tryTake() override {
    int now = free_.load();
    // A failed exchange reloads now, so the loop ends with a thread taken or with now at 0. On
    // success now keeps the count from before the decrement: taking the last one leaves now at 1,
    // which reads as taken.
    while (now > 0 && !free_.compare_exchange_weak(now, now - 1)) {
    }
    if (now > 0) ++taken;
    return now > 0;
  }
  void giveBack() override { ++free_; }
  int free() const { return free_.load(); }
  std::atomic<int> taken{0};

 private:
  std::atomic<int> free_;
};

TEST(SpareThreads, TheSecondRunsBesideTheFirstOnlyWhenAThreadIsFree) {
  for (const int free : {0, 1}) {
    Counted spare(free);
    const BorrowingFrom borrowing(spare);
    std::thread::id firstOn, secondOn;
    runBoth([&] { firstOn = std::this_thread::get_id(); },
            [&] { secondOn = std::this_thread::get_id(); });
    EXPECT_EQ(firstOn, std::this_thread::get_id());
    // With 0 free both ids must match; with 1 free they must differ.
    EXPECT_EQ(secondOn == firstOn, free == 0) << free;
    EXPECT_EQ(spare.free(), free);  // what was taken came back
  }
  // With nothing to borrow from, both run here, one after the other.
  std::thread::id secondOn;
  // The loop's BorrowingFrom has gone out of scope, so this thread has no lender again.
  runBoth([] {}, [&] { secondOn = std::this_thread::get_id(); });
  EXPECT_EQ(secondOn, std::this_thread::get_id());
}

TEST(SpareThreads, AFailureOfEitherComesOutOnceBothHaveEnded) {
  Counted spare(1);
  const BorrowingFrom borrowing(spare);
  std::atomic<bool> secondEnded{false};
  EXPECT_THROW(runBoth([] { throw std::runtime_error("first"); },
                       [&] {
                         // The delay lets the first one's throw come well before this end; a
                         // runBoth that did not wait would leave secondEnded false.
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         secondEnded = true;
                       }),
               std::runtime_error);
  EXPECT_TRUE(secondEnded.load());
  EXPECT_THROW(runBoth([] {}, [] { throw std::logic_error("second"); }), std::logic_error);
  EXPECT_EQ(spare.free(), 1);
  // The lender holds one thread, so a second taking also shows that the failed call gave it back.
  EXPECT_EQ(spare.taken.load(), 2);
}

TEST(SpareThreads, EachIndexRunsOnceOnTheThreadsThatAreFree) {
  for (const int free : {0, 3}) {
    Counted spare(free);
    const BorrowingFrom borrowing(spare);
    std::vector<std::atomic<int>> runs(40);
    std::mutex seenMutex;
    std::set<std::thread::id> seen;
    runEach(40, [&](int i) {
      ++runs[std::size_t(i)];
      // Slows each task so that one thread does not use up all 40 indices before the others start.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const std::lock_guard lock(seenMutex);
      seen.insert(std::this_thread::get_id());
    });
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
    // Only an upper bound, since a borrowed thread may find no index left.
    EXPECT_LE(seen.size(), std::size_t(free + 1));
    EXPECT_EQ(spare.free(), free);
  }
  Counted spare(2);
  const BorrowingFrom borrowing(spare);
  EXPECT_THROW(runEach(8,
                       [](int i) {
                         if (i == 5) throw std::out_of_range("five");
                       }),
               std::out_of_range);
  EXPECT_EQ(spare.free(), 2);
}

}  // namespace
}  // namespace hene
