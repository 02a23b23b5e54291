/*
 * Runs the pool with real threads: one test checks the order of taking up, the window and the
 * thread limit, the other the stop after a failure in a task or in the taken callback.
 */
#include "batch/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace hene {
namespace {

TEST(ThreadPool, TakesTasksUpInOrderWithinTheWindow) {
  for (const unsigned threads : {1u, 3u, 8u}) {
    std::vector<std::uint64_t> slots(4), taken;
    std::atomic<std::uint64_t> running{0}, most{0};
    std::atomic<std::uint64_t> takenCount{0};
    PoolTasks tasks;
    tasks.count = 200;
    tasks.threads = threads;
    tasks.window = 4;
    tasks.run = [&](std::uint64_t task) {
      // Never more than the window ahead of what is taken up.
      EXPECT_LT(task, takenCount.load() + 4);
      slots[task % 4] = task * task;
      const std::uint64_t now = ++running;
      // Raises most to now unless another worker has stored a value as high; a failed exchange
      // reloads m.
      for (std::uint64_t m = most.load(); now > m && !most.compare_exchange_weak(m, now);) {
      }
      --running;
    };
    tasks.taken = [&](std::uint64_t task) {
      // An overwritten slot records ~task, which fails the order check below.
      taken.push_back(slots[task % 4] == task * task ? task : ~task);
      // Raised before the pool itself counts the task as taken up, so the bound checked in run
      // cannot fail through a late update.
      ++takenCount;
    };
    runPoolTasks(tasks);
    ASSERT_EQ(taken.size(), 200u);
    for (std::uint64_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
    EXPECT_LE(most.load(), threads);
  }
}

TEST(ThreadPool, TheFirstFailureStopsTheTasksNotBegunAndIsRethrown) {
  std::atomic<int> ran{0};
  int ticks = 0;
  PoolTasks tasks;
  tasks.count = 1000;
  tasks.threads = 1;  // so that which tasks began is certain
  tasks.run = [&](std::uint64_t task) {
    ++ran;
    if (task == 10) throw std::runtime_error("task 10");
  };
  tasks.tick = [&] { ++ticks; };
  EXPECT_THROW(runPoolTasks(tasks), std::runtime_error);
  // Tasks 0 to 10 ran, the throwing one included.
  EXPECT_EQ(ran.load(), 11);
  EXPECT_GE(ticks, 1);  // once at the end at least

  std::vector<std::uint64_t> taken;
  tasks.threads = 4;
  tasks.run = [](std::uint64_t) {};
  tasks.taken = [&](std::uint64_t task) {
    taken.push_back(task);
    if (task == 5) throw std::logic_error("taken 5");
  };
  EXPECT_THROW(runPoolTasks(tasks), std::logic_error);
  // Tasks 0 to 5: the last is recorded before its callback throws.
  EXPECT_EQ(taken.size(), 6u);
}

}  // namespace
}  // namespace hene
