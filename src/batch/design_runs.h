#pragma once
// Runs the designs of a sweep on several threads and hands the results on in
// design order, so that what is made of them does not depend on the number
// of threads.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "design/power_model.h"

namespace hene {

class DesignList;
struct DesignResult;

struct DesignRunCallbacks {
  // Every result, in design order, always on the calling thread.
  std::function<void(const DesignResult&)> result;
  // Runs on the worker threads, at once for each result: appends its text
  // (a table row). It must touch nothing shared.
  std::function<void(std::string& out, const DesignResult&)> format;
  // The texts `format` made, joined in design order, a batch at a time, on
  // the calling thread (before that batch's `result` calls).
  std::function<void(std::string_view text)> formatted;
  // After each batch of results: how many designs are done.
  std::function<void(std::uint64_t done)> progress;
};

// Runs min(jobs, cores) threads. The designs are handed out one at a time or
// in small batches, so heavy ones do not queue behind each other; only a few
// batches per thread wait for their turn at any time, so a sweep of millions
// of designs runs in little memory. Each design computes `model`'s power.
void runDesigns(const DesignList& designs, unsigned jobs, const DesignRunCallbacks& callbacks,
                PowerModel model = PowerModel::Dialogue);

}  // namespace hene
