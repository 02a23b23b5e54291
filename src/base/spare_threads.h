#pragma once
// Threads a long computation may borrow while others of its caller's stand
// idle: a search whose last local searches run alone leaves most of its
// threads free, and one evaluation of a stability-edge design then takes
// hundreds of milliseconds on one of them. Work handed on is independent of
// the work it runs beside, so the bits of every result are the same whether a
// thread was free or not.

#include <functional>

namespace hene {

// Free threads to borrow: whoever runs evaluations side by side counts them.
class SpareThreads {
 public:
  virtual ~SpareThreads() = default;
  // Takes one if one is free, without waiting.
  virtual bool tryTake() = 0;
  virtual void giveBack() = 0;
};

// While it lives, what this thread runs may borrow `spare`'s threads.
class BorrowingFrom {
 public:
  explicit BorrowingFrom(SpareThreads& spare);
  ~BorrowingFrom();
  BorrowingFrom(const BorrowingFrom&) = delete;
  BorrowingFrom& operator=(const BorrowingFrom&) = delete;

 private:
  SpareThreads* before_;
};

// Runs `first` here and `second` on a borrowed thread when one is free, or
// after `first` when none is. The two must not share what they write. An
// exception of either comes out once both have ended (the first one's first).
void runBoth(const std::function<void()>& first, const std::function<void()>& second);

// Runs `task(0)` … `task(count - 1)` here and on as many borrowed threads as
// are free, each index once. The tasks must not share what they write; the
// caller combines their results in the order of the indices, so that the bits
// are the same however many threads ran. The first exception, by index, comes
// out once every task has ended.
void runEach(int count, const std::function<void(int)>& task);

}  // namespace hene
