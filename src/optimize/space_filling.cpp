#include "optimize/space_filling.h"

#include <utility>

namespace hene {

namespace {

// splitmix64: the same draws with every standard library.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  // In 0 ... bound - 1 (the tiny bias of the modulo does not matter here).
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }

 private:
  std::uint64_t state_;
};

}  // namespace

std::vector<std::vector<double>> latinHypercube(std::uint64_t count, std::size_t dimensions,
                                                std::uint64_t seed) {
  std::vector<std::vector<double>> points(count, std::vector<double>(dimensions));
  Generator random(seed ^ 0x5DEECE66Dull);
  std::vector<std::uint64_t> slices(count);
  for (std::size_t axis = 0; axis < dimensions; ++axis) {
    for (std::uint64_t i = 0; i < count; ++i) slices[i] = i;
    for (std::uint64_t i = count; i > 1; --i) std::swap(slices[i - 1], slices[random.below(i)]);
    for (std::uint64_t i = 0; i < count; ++i) {
      points[i][axis] = (double(slices[i]) + random.uniform()) / double(count);
    }
  }
  return points;
}

}  // namespace hene
