#pragma once
// The loops over the nodes of the rule that do the model's arithmetic. Four
// nodes side by side, each with its own running sum, and the four sums added
// in one fixed order: every build adds in the same order and gets the same
// bits (-ffp-contract=off keeps multiply and add apart). Lengths are whole
// numbers of four.

#include <cstddef>

namespace hene {

struct LogChange {
  double sum = 0;        // sum of weight ln(1 + dH/(1 + H))
  double magnitude = 0;  // sum of weight |dH/(1 + H)|
};

struct NodeSums {
  // sum of a[k] b[k]
  double (*dot)(const double* a, const double* b, std::size_t length);
  // out[j] = dot(a, rows + j rowStride) for j < count, each summed as dot sums it
  void (*dots)(const double* a, const double* rows, std::size_t rowStride, int count, double* out,
               std::size_t length);
  // y[k] += scale x[k]
  void (*addScaled)(double* y, double scale, const double* x, std::size_t length);
  // product[k] = a[k] b[k]
  void (*multiply)(const double* a, const double* b, double* product, std::size_t length);
  // u = weight/(1 + H) and v = u/(1 + H): the weights of the saturated gain
  // and of its derivative.
  void (*saturation)(const double* weight, const double* H, double* u, double* v,
                     std::size_t length);
  // row[k] = a^2/(a^2 + (f - t[k])^2) + a^2/(a^2 + (f + t[k])^2): the two
  // holes of a mode at +-f.
  void (*holePair)(const double* t, double aSquared, double f, double* row, std::size_t length);
  // How the line integral of ln(1 + H) changes when H grows by dH (dH > -H).
  LogChange (*logChange)(const double* weight, const double* dH, const double* H,
                         std::size_t length);
};

// The build this processor runs: AVX2 where it has it, otherwise the one for
// any processor. Both give the same bits.
const NodeSums& nodeSums();
const NodeSums& portableNodeSums();
const NodeSums* avx2NodeSums();  // null where it cannot run

}  // namespace hene
