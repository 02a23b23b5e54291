#pragma once
// The random numbers of the searches and the tolerance draws: splitmix64, a
// small generator of our own, so that the draws are the same with every
// standard library.
#include <cmath>
#include <cstdint>

namespace hene {

class RandomNumbers {
 public:
  explicit RandomNumbers(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  // In 0 ... bound - 1 (the tiny bias of the modulo does not matter here).
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }
  // Standard normal, by Box-Muller.
  double normal() {
    const double u = 1.0 - uniform();  // (0, 1]
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
  }

 private:
  std::uint64_t state_;
};

}  // namespace hene
