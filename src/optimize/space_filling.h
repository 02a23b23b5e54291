#pragma once
// Points that fill the unit cube evenly, to start a search from.

#include <cstdint>
#include <vector>

namespace hene {

// `count` points of a Latin hypercube in `dimensions`: along every axis one
// point in each of `count` equal slices, placed at random within it. The
// same seed gives the same points.
std::vector<std::vector<double>> latinHypercube(std::uint64_t count, std::size_t dimensions,
                                                std::uint64_t seed);

}  // namespace hene
