#pragma once
// The one loop that does most of the program's arithmetic: the saturation sums
// of every grid point over the modes of the mode table.

#include <cstddef>

namespace hene {

// H[j] = sum over m of modeIntensity[m] * shape[m * stride + j], for every j
// below stride (a multiple of 4), each addition rounded to single in the order
// of the modes. Nothing is checked: a value that is not finite stays so, and
// the caller looks once afterwards.
using HoleSums = void (*)(const double* shape, std::size_t stride, const float* modeIntensity,
                          int modeCount, float* H);

// The build this processor runs: AVX2 where it has it, otherwise the one for
// any processor. Both give the same bits.
HoleSums holeSums();

// Each build on its own (the AVX2 one is null where it cannot run).
HoleSums portableHoleSums();
HoleSums avx2HoleSums();

}  // namespace hene
