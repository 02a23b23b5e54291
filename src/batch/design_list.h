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

}  // namespace hene
