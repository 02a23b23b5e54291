/*
 * Draws a seeded Latin hypercube by shuffling the slice numbers afresh for each axis and placing
 * each point at random within its slice.
 */
#include "optimize/space_filling.h"

#include <utility>

#include "batch/random_numbers.h"

namespace hene {

std::vector<std::vector<double>> latinHypercube(std::uint64_t count, std::size_t dimensions,
                                                std::uint64_t seed) {
  std::vector<std::vector<double>> points(count, std::vector<double>(dimensions));
  RandomNumbers random(seed ^ 0x5DEECE66Dull);
  std::vector<std::uint64_t> slices(count);
  for (std::size_t axis = 0; axis < dimensions; ++axis) {
    for (std::uint64_t i = 0; i < count; ++i) slices[i] = i;
    for (std::uint64_t i = count; i > 1; --i) std::swap(slices[i - 1], slices[random.below(i)]);
    for (std::uint64_t i = 0; i < count; ++i) {
      // With 4 points, slice 2 and a draw of 0.5 give 2.5 / 4 = 0.625.
      points[i][axis] = (double(slices[i]) + random.uniform()) / double(count);
    }
  }
  return points;
}

}  // namespace hene
