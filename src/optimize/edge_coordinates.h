#pragma once
// A second frame of the unit cube, for half the start's points and for the
// local searches: each free mirror radius R searched through g = 1 - Lr/R on
// an asinh scale (finest next to g = 0) rather than R itself, when Lr is free
// too. The best designs of short, curved resonators lie in a narrow valley
// along an edge of stability (g near 0), a curve in (R, Lr) that is a
// straight line in (g, Lr): a search along the axes of this frame follows it
// where one in the box's own frame zigzags and stalls.

#include <vector>

#include "optimize/input_box.h"

namespace hene {

class EdgeCoordinates {
 public:
  // With `on` false (or Lr held, or no radius free) the box's own frame. A
  // radius searched on a log scale takes the frame only with `logRadii`.
  EdgeCoordinates(const InputBox& box, bool on, bool logRadii = false);

  DesignInputs at(const std::vector<double>& point) const;
  std::vector<double> pointOf(const DesignInputs& inputs) const;

 private:
  struct Ratio {
    std::size_t coordinate = 0;  // of the radius, among the free inputs
    int radius = 0;              // input
    double lo = 0, hi = 0;       // of Lr/R over the box
  };
  const InputBox& box_;
  std::vector<Ratio> ratios_;
};

}  // namespace hene
