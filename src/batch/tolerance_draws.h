#pragma once
// Designs drawn within tolerances of a design's inputs. The draws depend on
// the seed and the sample's number only, never on the design: every design
// sees the same offsets (or shares) of its own inputs, so that a study of its
// tolerances is a deterministic function of the design and two designs can
// be compared by it (common random numbers).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "design/design_inputs.h"

namespace hene {

struct InputTolerance {
  double amount = 0;      // >= 0: in the input's unit, or a fraction of it when relative
  bool relative = false;  // written with %, e.g. 3%
  // The half-width of the band around `nominal`.
  double halfWidth(float nominal) const;
};

// "0.5" (in the input's unit), "5mm" (in another unit of its quantity) or
// "3%" (of the nominal value) for the input numbered `input`. Throws
// InputError naming its option (--tol-R1) for anything else or a tolerance
// below 0.
InputTolerance parseTolerance(std::string_view text, int input);

struct ToleranceDraws {
  std::array<InputTolerance, kInputCount> tolerances{};
  // Uniform within +-tolerance, or normal with the tolerance as 3 sigma,
  // drawn again beyond the tolerance.
  bool normal = false;
  std::uint64_t seed = 1;
  bool any() const;
};

// The input values sample `index` of `nominal` gets, rounded as if typed.
DesignInputs drawnInputs(const DesignInputs& nominal, const ToleranceDraws& draws,
                         std::uint64_t index);

// The q-quantile (0..1) of sorted values, interpolated between neighbours (in
// double: the converged model's powers are doubles, the dialogue's floats).
template <class Number>
double quantile(const std::vector<Number>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double position = q * double(sorted.size() - 1);
  const std::size_t low = std::size_t(std::floor(position));
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  const double fraction = position - double(low);
  return double(sorted[low]) + fraction * (double(sorted[high]) - double(sorted[low]));
}

}  // namespace hene
