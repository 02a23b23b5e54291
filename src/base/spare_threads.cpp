#include "base/spare_threads.h"

#include <exception>
#include <thread>

namespace hene {

namespace {

thread_local SpareThreads* borrowable = nullptr;

}  // namespace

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

}  // namespace hene
