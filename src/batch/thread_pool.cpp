#include "batch/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hene {

void runPoolTasks(const PoolTasks& tasks) {
  const std::uint64_t count = tasks.count;
  const std::uint64_t window = tasks.window == 0 ? count : std::min(tasks.window, count);
  std::mutex mutex;
  std::condition_variable spaceFreed, taskDone;
  std::vector<char> done(std::size_t(window), 0);  // by slot: run and not yet taken up
  std::uint64_t next = 0, taken = 0;
  bool failed = false;
  std::exception_ptr error;
  auto fail = [&](const std::exception_ptr& thrown) {
    std::lock_guard lock(mutex);
    if (!error) error = thrown;
    failed = true;
    spaceFreed.notify_all();
    taskDone.notify_all();
  };

  auto work = [&] {
    for (;;) {
      std::uint64_t task;
      {
        std::unique_lock lock(mutex);
        spaceFreed.wait(lock, [&] { return failed || next == count || next < taken + window; });
        if (failed || next == count) return;
        task = next++;
      }
      try {
        tasks.run(task);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      std::lock_guard lock(mutex);
      done[std::size_t(task % window)] = 1;
      if (task == taken) taskDone.notify_one();  // only the next one is waited for
    }
  };

  if (count > 0) {
    std::vector<std::jthread> workers;
    const std::uint64_t threads = std::min<std::uint64_t>(std::max(tasks.threads, 1u), count);
    // A thread the system cannot make (no memory left for its stack) leaves
    // the work to those made; had those made been left waiting for a window
    // that never moves, joining them would hang.
    for (std::uint64_t i = 0; i < threads; ++i) {
      try {
        workers.emplace_back(work);
      } catch (const std::system_error&) {
        if (workers.empty()) throw;
        break;
      }
    }
    try {
      std::unique_lock lock(mutex);
      while (taken < count && !failed) {
        const auto ready = [&] { return failed || done[std::size_t(taken % window)] != 0; };
        if (!tasks.tick) {
          taskDone.wait(lock, ready);
        } else if (!taskDone.wait_for(lock, tasks.interval, ready)) {
          lock.unlock();
          tasks.tick();
          lock.lock();
          continue;
        }
        if (failed) break;
        done[std::size_t(taken % window)] = 0;
        lock.unlock();
        if (tasks.taken) tasks.taken(taken);
        lock.lock();
        ++taken;
        spaceFreed.notify_all();
      }
    } catch (...) {
      fail(std::current_exception());  // the workers stop before their next task
    }
  }
  if (tasks.tick) tasks.tick();
  if (error) std::rethrow_exception(error);
}

}  // namespace hene
