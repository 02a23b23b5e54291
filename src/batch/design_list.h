#pragma once
// The designs of a sweep: every combination of the swept values, or the rows
// of a designs file. Designs are numbered from 0 in output order.

#include <array>
#include <cstdint>
#include <vector>

#include "batch/sweep_values.h"
#include "design/design_inputs.h"

namespace hene {

class DesignList {
 public:
  virtual ~DesignList() = default;
  virtual std::uint64_t size() const = 0;
  virtual DesignInputs at(std::uint64_t index) const = 0;
  // The inputs that take more than one value, in input order.
  virtual std::vector<int> sweptInputs() const = 0;
};

// Every combination; D varies slowest and G fastest, the order the dialogue asks in.
class DesignGrid final : public DesignList {
 public:
  explicit DesignGrid(std::array<SweepValues, kInputCount> axes) : axes_(std::move(axes)) {}

  // The number of combinations, or UINT64_MAX if it does not fit.
  std::uint64_t size() const override;
  DesignInputs at(std::uint64_t index) const override;
  std::vector<int> sweptInputs() const override;
  const SweepValues& axis(int input) const { return axes_[std::size_t(input)]; }

 private:
  std::array<SweepValues, kInputCount> axes_;
};

class DesignTable final : public DesignList {
 public:
  explicit DesignTable(std::vector<DesignInputs> rows) : rows_(std::move(rows)) {}

  std::uint64_t size() const override { return rows_.size(); }
  DesignInputs at(std::uint64_t index) const override { return rows_.at(index); }
  std::vector<int> sweptInputs() const override;

 private:
  std::vector<DesignInputs> rows_;
};

// Some designs of another list, in its order: `count` of them, `step` apart
// from `first`. A contiguous part (step 1) is a chunk of a sweep run
// elsewhere; every N-th from the K-th is one of N interleaved shares.
class DesignSlice final : public DesignList {
 public:
  DesignSlice(const DesignList& whole, std::uint64_t first, std::uint64_t step, std::uint64_t count)
      : whole_(whole), first_(first), step_(step), count_(count) {}
  // Designs [begin, end) of `whole`, cut to its size.
  static DesignSlice range(const DesignList& whole, std::uint64_t begin, std::uint64_t end);
  // The designs number-1, number-1+count, ... of `whole` (1 <= number <= count).
  static DesignSlice share(const DesignList& whole, std::uint64_t number, std::uint64_t count);

  std::uint64_t size() const override { return count_; }
  DesignInputs at(std::uint64_t index) const override { return whole_.at(first_ + index * step_); }
  std::vector<int> sweptInputs() const override { return whole_.sweptInputs(); }

 private:
  const DesignList& whole_;
  std::uint64_t first_, step_, count_;
};

}  // namespace hene
