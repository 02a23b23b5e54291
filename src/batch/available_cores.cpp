/*
 * Counts the cores in the process's affinity mask, or else the hardware's threads, and never
 * answers less than 1.
 */
#include "batch/available_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace hene {

unsigned availableCores() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return unsigned(count);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace hene
