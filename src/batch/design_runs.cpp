#include "batch/design_runs.h"

#include <algorithm>
#include <vector>

#include "batch/available_cores.h"
#include "batch/design_list.h"
#include "batch/thread_pool.h"
#include "design/design_run.h"

namespace hene {

namespace {

// The results of consecutive designs and the text made of them.
struct Batch {
  std::vector<DesignResult> results;
  std::string text;
};

}  // namespace

void runDesigns(const DesignList& designs, unsigned jobs, const DesignRunCallbacks& callbacks,
                PowerModel model) {
  // More threads than cores only take turns on them.
  jobs = std::clamp(jobs, 1u, availableCores());
  const std::uint64_t total = designs.size();
  if (total == 0) return;
  // Small enough batches that the threads finish together and a heavy
  // design holds up few others, large enough that handing them out costs
  // nothing next to the designs (an ordinary one takes some 50 us).
  const std::uint64_t batchSize =
      std::clamp<std::uint64_t>(total / (std::uint64_t(jobs) * 64), 1, 16);
  PoolTasks tasks;
  tasks.count = (total + batchSize - 1) / batchSize;
  tasks.threads = jobs;
  tasks.window = std::uint64_t(jobs) * 16;
  std::vector<Batch> slots(std::size_t(std::min(tasks.window, tasks.count)));
  auto slotOf = [&](std::uint64_t batch) -> Batch& {
    return slots[std::size_t(batch % slots.size())];
  };
  tasks.run = [&](std::uint64_t batch) {
    Batch& done = slotOf(batch);
    const std::uint64_t first = batch * batchSize, last = std::min(total, first + batchSize);
    done.results.clear();
    done.text.clear();
    done.results.reserve(std::size_t(last - first));
    for (std::uint64_t index = first; index < last; ++index) {
      done.results.push_back(runDesign(designs.at(index), nullptr, model));
      if (callbacks.format) callbacks.format(done.text, done.results.back());
    }
  };
  std::uint64_t done = 0;
  tasks.taken = [&](std::uint64_t batch) {
    const Batch& results = slotOf(batch);
    if (callbacks.formatted) callbacks.formatted(results.text);
    if (callbacks.result) {
      for (const DesignResult& result : results.results) callbacks.result(result);
    }
    done += results.results.size();
    if (callbacks.progress) callbacks.progress(done);
  };
  runPoolTasks(tasks);
}

}  // namespace hene
