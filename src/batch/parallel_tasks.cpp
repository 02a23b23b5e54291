/*
 * Hands out task numbers to worker threads from one counter, while the calling thread waits and
 * ticks. One mutex guards the counter, the number of running workers and the first error.
 */
#include "batch/parallel_tasks.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hene {

void runTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::function<void()>& tick, std::chrono::milliseconds interval) {
  std::mutex mutex;
  std::condition_variable finished;
  std::size_t next = 0, running = 0;
  std::exception_ptr error;
  auto work = [&] {
    for (;;) {
      std::size_t index;
      {
        std::lock_guard lock(mutex);
        if (error || next == count) break;
        index = next++;
      }
      try {
        task(index);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
      }
    }
    std::lock_guard lock(mutex);
    --running;
    finished.notify_all();
  };
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), count);
  {
    std::vector<std::jthread> workers;
    // Set before any worker starts, since each one takes itself off this count as it leaves.
    running = threads;
    for (std::size_t i = 0; i < threads; ++i) workers.emplace_back(work);
    std::unique_lock lock(mutex);
    while (running > 0) {
      finished.wait_for(lock, interval, [&] { return running == 0; });
      if (tick && running > 0) {
        // Released during the tick, or no worker could fetch its next task until it returned.
        lock.unlock();
        tick();
        lock.lock();
      }
    }
  }
  if (tick) tick();
  // The workers are joined at the end of the block above, so the error is read without the lock.
  if (error) std::rethrow_exception(error);
}

}  // namespace hene
