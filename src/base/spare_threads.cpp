/*
 * Splits work between the calling thread and threads borrowed from a lender. BorrowingFrom sets a
 * per-thread pointer, which runBoth and runEach read; where it is null or nothing is free, the
 * caller does the work alone. A borrowed thread is given back only after its join, and caught
 * exceptions are rethrown after that.
 */
#include "base/spare_threads.h"

#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace hene {

namespace {

thread_local SpareThreads* borrowable = nullptr;

}  // namespace

// Keeping the previous lender lets scopes nest, so they must end in reverse order on the thread
// that opened them.
BorrowingFrom::BorrowingFrom(SpareThreads& spare) : before_(borrowable) { borrowable = &spare; }

BorrowingFrom::~BorrowingFrom() { borrowable = before_; }

void runBoth(const std::function<void()>& first, const std::function<void()>& second) {
  SpareThreads* const spare = borrowable;
  if (spare == nullptr || !spare->tryTake()) {
    first();
    second();
    return;
  }
  std::exception_ptr secondFailed;
  // The borrowed thread borrows nothing itself: it holds what it took.
  std::thread beside([&] {
    try {
      second();
    } catch (...) {
      secondFailed = std::current_exception();
    }
  });
  std::exception_ptr firstFailed;
  try {
    first();
  } catch (...) {
    firstFailed = std::current_exception();
  }
  beside.join();
  spare->giveBack();
  if (firstFailed) std::rethrow_exception(firstFailed);
  if (secondFailed) std::rethrow_exception(secondFailed);
}

void runEach(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  SpareThreads* const spare = borrowable;
  std::vector<std::exception_ptr> failed(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  auto work = [&] {
    // Each worker overshoots once before it stops: with count 3 and two threads, next ends at 5.
    for (int i = next++; i < count; i = next++) {
      try {
        task(i);
      } catch (...) {
        failed[static_cast<std::size_t>(i)] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> beside;
  // The caller works too, so count 4 borrows at most 3.
  while (spare != nullptr && static_cast<int>(beside.size()) + 1 < count && spare->tryTake())
    beside.emplace_back(work);
  work();
  for (std::thread& thread : beside) {
    thread.join();
    spare->giveBack();
  }
  for (const std::exception_ptr& failure : failed)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace hene
