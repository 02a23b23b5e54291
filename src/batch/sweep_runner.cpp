#include "batch/sweep_runner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/available_cores.h"
#include "batch/design_list.h"
#include "design/design_run.h"

namespace hene {

namespace {

// The results of consecutive designs and the text made of them.
struct Batch {
  std::vector<DesignResult> results;
  std::string text;
};

class BatchQueue {
 public:
  BatchQueue(std::uint64_t designs, unsigned jobs) : designs_(designs) {
    // Small enough batches that the threads finish together and a heavy
    // design holds up few others, large enough that handing them out costs
    // nothing next to the designs (an ordinary one takes some 50 us).
    batchSize_ = std::clamp<std::uint64_t>(designs / (std::uint64_t(jobs) * 64), 1, 16);
    batches_ = (designs + batchSize_ - 1) / batchSize_;
    window_ = std::uint64_t(jobs) * 16;
  }

  // The next batch to compute, or false when there is none (or a failure).
  bool take(std::uint64_t& batch) {
    std::unique_lock lock(mutex_);
    spaceFreed_.wait(lock, [&] { return failed_ || nextBatch_ < consumed_ + window_; });
    if (failed_ || nextBatch_ >= batches_) return false;
    batch = nextBatch_++;
    return true;
  }

  void put(std::uint64_t batch, Batch results) {
    std::lock_guard lock(mutex_);
    done_.emplace(batch, std::move(results));
    if (batch == consumed_) batchDone_.notify_one();  // only the next one is waited for
  }

  void fail(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (!error_) error_ = error;
    failed_ = true;
    batchDone_.notify_all();
    spaceFreed_.notify_all();
  }

  // The results of the next batch in order; false once all are handed on.
  bool next(Batch& results) {
    std::unique_lock lock(mutex_);
    if (consumed_ == batches_) return false;
    batchDone_.wait(lock, [&] { return failed_ || done_.count(consumed_) != 0; });
    if (failed_) std::rethrow_exception(error_);
    auto found = done_.find(consumed_);
    results = std::move(found->second);
    done_.erase(found);
    ++consumed_;
    spaceFreed_.notify_all();
    return true;
  }

  std::uint64_t first(std::uint64_t batch) const { return batch * batchSize_; }
  std::uint64_t last(std::uint64_t batch) const {
    return std::min(designs_, (batch + 1) * batchSize_);
  }

 private:
  std::uint64_t designs_, batchSize_, batches_, window_;
  std::mutex mutex_;
  std::condition_variable spaceFreed_, batchDone_;
  std::uint64_t nextBatch_ = 0, consumed_ = 0;
  std::map<std::uint64_t, Batch> done_;
  bool failed_ = false;
  std::exception_ptr error_;
};

}  // namespace

void runSweep(const DesignList& designs, const LossTables& tables, unsigned jobs,
              const SweepCallbacks& callbacks) {
  // More threads than cores only take turns on them.
  jobs = std::clamp(jobs, 1u, availableCores());
  const std::uint64_t total = designs.size();
  if (total == 0) return;
  BatchQueue queue(total, jobs);

  auto work = [&] {
    try {
      std::uint64_t batch = 0;
      while (queue.take(batch)) {
        Batch done;
        done.results.reserve(queue.last(batch) - queue.first(batch));
        for (std::uint64_t index = queue.first(batch); index < queue.last(batch); ++index) {
          done.results.push_back(runDesign(designs.at(index), tables));
          if (callbacks.format) callbacks.format(done.text, done.results.back());
        }
        queue.put(batch, std::move(done));
      }
    } catch (...) {
      queue.fail(std::current_exception());
    }
  };
  std::vector<std::jthread> workers;
  const std::uint64_t threads = std::min<std::uint64_t>(jobs, total);
  for (std::uint64_t i = 0; i < threads; ++i) workers.emplace_back(work);

  try {
    std::uint64_t done = 0;
    Batch batch;
    while (queue.next(batch)) {
      if (callbacks.formatted) callbacks.formatted(batch.text);
      if (callbacks.result) {
        for (const DesignResult& result : batch.results) callbacks.result(result);
      }
      done += batch.results.size();
      if (callbacks.progress) callbacks.progress(done);
    }
  } catch (...) {
    queue.fail(std::current_exception());  // the workers stop at their next batch
    throw;
  }
}

}  // namespace hene
