#pragma once
// The one way batch work runs on several threads. Tasks are numbered and
// handed out in that order; each writes only what is its own, and the calling
// thread takes them up in task order, so what is made of them does not depend
// on how many threads ran them.

#include <chrono>
#include <cstdint>
#include <functional>

namespace hene {

struct PoolTasks {
  std::uint64_t count = 0;  // tasks 0 ... count - 1
  unsigned threads = 1;     // at most this many (and no more than there are tasks)
  // Tasks begun but not yet taken up stay fewer than this, so that what waits
  // for its turn takes bounded memory; 0: no bound. A task may keep its output
  // in slot task % window.
  std::uint64_t window = 0;
  std::function<void(std::uint64_t task)> run;  // on a worker thread
  // On the calling thread, in task order, once run(task) has returned.
  std::function<void(std::uint64_t task)> taken;
  // On the calling thread about every `interval` while it waits, and once at the end.
  std::function<void()> tick;
  std::chrono::milliseconds interval{100};
};

// Returns when every task is taken up. The first exception of run or taken is
// rethrown once every thread has stopped; the tasks not yet begun are then
// not run.
void runPoolTasks(const PoolTasks& tasks);

}  // namespace hene
