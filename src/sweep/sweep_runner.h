#pragma once
// Runs the designs of a sweep on several threads and hands the results on in
// design order, so that what is made of them does not depend on the number
// of threads.

#include <cstdint>
#include <functional>

namespace hene {

class DesignList;
struct DesignResult;
struct LossTables;

struct SweepCallbacks {
  // Every result, in design order, always on the calling thread.
  std::function<void(const DesignResult&)> result;
  // After each batch of results: how many designs are done.
  std::function<void(std::uint64_t done)> progress;
};

// jobs >= 1. Only as many results as a few batches per thread wait for their
// turn at any time, so a sweep of millions of designs runs in little memory.
void runSweep(const DesignList& designs, const LossTables& tables, unsigned jobs,
              const SweepCallbacks& callbacks);

}  // namespace hene
