#include "power/hole_sums.h"

#include <algorithm>
#include <cstring>

namespace hene {

namespace {

// Four lanes of doubles, written with the compiler's vector types rather than
// left to the optimiser, so that every build runs four points side by side.
// The lanes are independent roundings, so a build with wider registers gives
// the same bits, and -ffp-contract=off keeps multiply and add apart in every
// build (no fused multiply-add).
using Doubles = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void sumHoles(const double* shape, std::size_t stride,
                                            const float* modeIntensity, int modeCount, float* H) {
  std::fill(H, H + stride, 0.0f);
  for (int m = 0; m < modeCount; ++m) {
    const double intensity = modeIntensity[m];
    const Doubles scale = {intensity, intensity, intensity, intensity};
    const double* row = shape + std::size_t(m) * stride;
    for (std::size_t j = 0; j < stride; j += 4) {
      Doubles s;
      std::memcpy(&s, row + j, sizeof s);  // at any alignment
      const Doubles h = {H[j], H[j + 1], H[j + 2], H[j + 3]};
      const Doubles sum = h + scale * s;
      H[j] = float(sum[0]);
      H[j + 1] = float(sum[1]);
      H[j + 2] = float(sum[2]);
      H[j + 3] = float(sum[3]);
    }
  }
}

void portable(const double* shape, std::size_t stride, const float* modeIntensity, int modeCount,
              float* H) {
  sumHoles(shape, stride, modeIntensity, modeCount, H);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HENE_AVX2_HOLE_SUMS 1
[[gnu::target("avx2")]] void avx2(const double* shape, std::size_t stride,
                                  const float* modeIntensity, int modeCount, float* H) {
  sumHoles(shape, stride, modeIntensity, modeCount, H);
}
#endif

HoleSums chosen() {
#ifdef HENE_AVX2_HOLE_SUMS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return avx2;
#endif
  return portable;
}

}  // namespace

HoleSums holeSums() {
  static const HoleSums sums = chosen();
  return sums;
}

HoleSums portableHoleSums() { return portable; }

HoleSums avx2HoleSums() {
#ifdef HENE_AVX2_HOLE_SUMS
  return __builtin_cpu_supports("avx2") ? avx2 : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace hene
