#include "converged/node_sums.h"

#include <cmath>
#include <cstring>

namespace hene {

namespace {

// Four lanes, node k in lane k mod 4, in one vector of four or two of two: the
// same operations on every lane either way, and the lanes added as
// (0 + 1) + (2 + 3) at the end.
// The helpers below take and return vectors of four, which the ABI would pass
// differently with and without AVX; they are always inlined, so no call ever
// passes one.
#pragma GCC diagnostic ignored "-Wpsabi"
using Two = double __attribute__((vector_size(16)));
using Four = double __attribute__((vector_size(32)));

template <class V>
constexpr int lanesOf = sizeof(V) / sizeof(double);

template <class V>
[[gnu::always_inline]] inline V load(const double* at) {
  V value;
  std::memcpy(&value, at, sizeof value);  // at any alignment
  return value;
}
template <class V>
[[gnu::always_inline]] inline void save(double* at, V value) {
  std::memcpy(at, &value, sizeof value);
}
template <class V>
[[gnu::always_inline]] inline V all(double value) {
  V v;
  for (int i = 0; i < lanesOf<V>; ++i) v[i] = value;
  return v;
}
template <class V>
[[gnu::always_inline]] inline V magnitude(V v) {
  return v < 0 ? -v : v;
}

// The four lanes of one quantity: one vector of four or two of two.
template <class V>
struct Lanes {
  static constexpr int parts = 4 / lanesOf<V>;
  V part[parts];
};
template <class V>
[[gnu::always_inline]] inline Lanes<V> zeros() {
  Lanes<V> sum;
  for (V& part : sum.part) part = all<V>(0);
  return sum;
}
template <class V>
[[gnu::always_inline]] inline double total(const Lanes<V>& sum) {
  double lane[4];
  for (int i = 0; i < Lanes<V>::parts; ++i) save(lane + i * lanesOf<V>, sum.part[i]);
  return (lane[0] + lane[1]) + (lane[2] + lane[3]);
}

template <class V>
[[gnu::always_inline]] inline double dotBody(const double* a, const double* b, std::size_t length) {
  Lanes<V> sum = zeros<V>();
  for (std::size_t k = 0; k < length; k += 4) {
    for (int i = 0; i < Lanes<V>::parts; ++i) {
      const std::size_t at = k + i * lanesOf<V>;
      sum.part[i] += load<V>(a + at) * load<V>(b + at);
    }
  }
  return total(sum);
}

// Up to four dots at once, each summed as dotBody sums it: four independent
// chains of additions instead of one.
template <class V>
[[gnu::always_inline]] inline void dotsBody(const double* a, const double* rows,
                                            std::size_t rowStride, int count, double* out,
                                            std::size_t length) {
  int j = 0;
  for (; j + 4 <= count; j += 4) {
    const double* b0 = rows + std::size_t(j) * rowStride;
    const double* b1 = b0 + rowStride;
    const double* b2 = b1 + rowStride;
    const double* b3 = b2 + rowStride;
    Lanes<V> s0 = zeros<V>(), s1 = zeros<V>(), s2 = zeros<V>(), s3 = zeros<V>();
    for (std::size_t k = 0; k < length; k += 4) {
      for (int i = 0; i < Lanes<V>::parts; ++i) {
        const std::size_t at = k + i * lanesOf<V>;
        const V x = load<V>(a + at);
        s0.part[i] += x * load<V>(b0 + at);
        s1.part[i] += x * load<V>(b1 + at);
        s2.part[i] += x * load<V>(b2 + at);
        s3.part[i] += x * load<V>(b3 + at);
      }
    }
    out[j] = total(s0);
    out[j + 1] = total(s1);
    out[j + 2] = total(s2);
    out[j + 3] = total(s3);
  }
  for (; j < count; ++j) out[j] = dotBody<V>(a, rows + std::size_t(j) * rowStride, length);
}

template <class V>
[[gnu::always_inline]] inline void addScaledBody(double* y, double scale, const double* x,
                                                 std::size_t length) {
  const V s = all<V>(scale);
  for (std::size_t k = 0; k < length; k += lanesOf<V>)
    save(y + k, load<V>(y + k) + s * load<V>(x + k));
}

template <class V>
[[gnu::always_inline]] inline void multiplyBody(const double* a, const double* b, double* product,
                                                std::size_t length) {
  for (std::size_t k = 0; k < length; k += lanesOf<V>)
    save(product + k, load<V>(a + k) * load<V>(b + k));
}

template <class V>
[[gnu::always_inline]] inline void saturationBody(const double* weight, const double* H, double* u,
                                                  double* v, std::size_t length) {
  const V one = all<V>(1);
  for (std::size_t k = 0; k < length; k += lanesOf<V>) {
    const V s = one / (one + load<V>(H + k));
    const V uk = load<V>(weight + k) * s;
    save(u + k, uk);
    save(v + k, uk * s);
  }
}

template <class V>
[[gnu::always_inline]] inline void holePairBody(const double* t, double aSquared, double f,
                                                double* row, std::size_t length) {
  const V a2 = all<V>(aSquared), offset = all<V>(f);
  for (std::size_t k = 0; k < length; k += lanesOf<V>) {
    const V node = load<V>(t + k);
    const V below = offset - node, above = offset + node;
    // a^2/d1 + a^2/d2 with one division
    const V d1 = a2 + below * below, d2 = a2 + above * above;
    save(row + k, a2 * (d1 + d2) / (d1 * d2));
  }
}

// ln(1 + r) = 2 atanh(z), z = r/(2 + r) = dH/(2 (1 + H) + dH): for |r| <= 0.1
// (2|z| <= 0.1 here) the odd series up to z^13 is exact to the last bit, and
// it runs in the lanes; larger r, seldom once the steps are small, take log1p.
constexpr double seriesLimit = 0.1;

template <class V>
[[gnu::always_inline]] inline V logSeries(V z) {
  const V z2 = z * z;
  const V tail =
      1.0 / 3 +
      z2 * (1.0 / 5 + z2 * (1.0 / 7 + z2 * (1.0 / 9 + z2 * (1.0 / 11 + z2 * (1.0 / 13)))));
  return 2 * z * (1 + z2 * tail);
}

double logOneLane(double weight, double dH, double H) {
  const double base = 1 + H;
  const double z = dH / (2 * base + dH), z2 = z * z;
  if (2 * std::fabs(z) > seriesLimit) return weight * std::log1p(dH / base);
  const double tail =
      1.0 / 3 +
      z2 * (1.0 / 5 + z2 * (1.0 / 7 + z2 * (1.0 / 9 + z2 * (1.0 / 11 + z2 * (1.0 / 13)))));
  return weight * (2 * z * (1 + z2 * tail));
}

template <class V>
[[gnu::always_inline]] inline LogChange logChangeBody(const double* weight, const double* dH,
                                                      const double* H, std::size_t length) {
  Lanes<V> sum = zeros<V>(), size = zeros<V>();
  V largest = all<V>(0);
  for (std::size_t k = 0; k < length; k += 4) {
    for (int i = 0; i < Lanes<V>::parts; ++i) {
      const std::size_t at = k + i * lanesOf<V>;
      const V w = load<V>(weight + at), step = load<V>(dH + at);
      const V z = step / (2 * (1 + load<V>(H + at)) + step);
      sum.part[i] += w * logSeries(z);
      // |r| from z = r/(2 + r): within a few per cent where the series is used
      const V relative = 2 * magnitude(z);
      size.part[i] += w * relative;
      largest = relative > largest ? relative : largest;
    }
  }
  bool large = false;
  for (int i = 0; i < lanesOf<V>; ++i) large |= largest[i] > seriesLimit;
  if (large) {
    // Lane by lane, in the same order, with log1p where the series would not do.
    double lane[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; k < length; ++k) lane[k % 4] += logOneLane(weight[k], dH[k], H[k]);
    return {(lane[0] + lane[1]) + (lane[2] + lane[3]), total(size)};
  }
  return {total(sum), total(size)};
}

// The table of one build: each entry a lambda whose body is inlined where the
// table stands, so that a table within the AVX2 region below is built for it.
#define HENE_NODE_SUMS_OF(V)                                                                       \
  NodeSums {                                                                                       \
    [](const double* a, const double* b, std::size_t n) { return dotBody<V>(a, b, n); },           \
        [](const double* a, const double* rows, std::size_t stride, int count, double* out,        \
           std::size_t n) { dotsBody<V>(a, rows, stride, count, out, n); },                        \
        [](double* y, double s, const double* x, std::size_t n) { addScaledBody<V>(y, s, x, n); }, \
        [](const double* a, const double* b, double* p, std::size_t n) {                           \
          multiplyBody<V>(a, b, p, n);                                                             \
        },                                                                                         \
        [](const double* w, const double* H, double* u, double* v, std::size_t n) {                \
          saturationBody<V>(w, H, u, v, n);                                                        \
        },                                                                                         \
        [](const double* t, double a2, double f, double* row, std::size_t n) {                     \
          holePairBody<V>(t, a2, f, row, n);                                                       \
        },                                                                                         \
        [](const double* w, const double* dH, const double* H, std::size_t n) {                    \
          return logChangeBody<V>(w, dH, H, n);                                                    \
        }                                                                                          \
  }

constexpr NodeSums portableSums = HENE_NODE_SUMS_OF(Two);

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HENE_AVX2_NODE_SUMS 1
#pragma GCC push_options
#pragma GCC target("avx2")
constexpr NodeSums avx2Sums = HENE_NODE_SUMS_OF(Four);
#pragma GCC pop_options
#endif

const NodeSums& chosen() {
#ifdef HENE_AVX2_NODE_SUMS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return avx2Sums;
#endif
  return portableSums;
}

}  // namespace

const NodeSums& nodeSums() {
  static const NodeSums& sums = chosen();
  return sums;
}

const NodeSums& portableNodeSums() { return portableSums; }

const NodeSums* avx2NodeSums() {
#ifdef HENE_AVX2_NODE_SUMS
  return __builtin_cpu_supports("avx2") ? &avx2Sums : nullptr;
#else
  return nullptr;
#endif
}

}  // namespace hene
