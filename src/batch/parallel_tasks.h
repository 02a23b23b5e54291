#pragma once
// Independent tasks on a few threads. Each task writes only its own result,
// so what they produce does not depend on how many threads ran them.

#include <chrono>
#include <cstddef>
#include <functional>

namespace hene {

// Runs task(0) ... task(count - 1) on up to `jobs` threads (the calling
// thread waits). While they run, `tick` is called on the calling thread about
// every `interval`, and once at the end. The first exception a task throws is
// rethrown here once every thread has stopped; the tasks not yet begun are
// then not run.
void runTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::function<void()>& tick = {},
              std::chrono::milliseconds interval = std::chrono::milliseconds(100));

}  // namespace hene
