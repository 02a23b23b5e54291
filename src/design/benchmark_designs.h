#pragma once
// The designs the models' benchmarks run: the same grids for every model.

#include <vector>

#include "design/design_inputs.h"

namespace hene::benchmark_designs {

// Every tenth of the sweep benchmark's ordinary grid (D 0.1 to 0.3, mirrors of
// 1 to 10 m, tubes of 30 to 150 cm in resonators of 40 to 160 cm, G 0.5 to 2 %):
// 1176 designs of every verdict.
inline std::vector<DesignInputs> ordinaryDesigns() {
  std::vector<DesignInputs> all;
  for (int d = 0; d <= 4; ++d) {
    for (const float R1 : {1.f, 2.f, 5.f, 10.f}) {
      for (const float R2 : {1.f, 2.f, 5.f, 10.f}) {
        for (int L = 30; L <= 150; L += 20) {
          for (int Lr = 40; Lr <= 160; Lr += 20) {
            for (const float G : {0.5f, 1.f, 2.f})
              all.push_back({0.1f + 0.05f * float(d), R1, R2, float(L), float(Lr), G});
          }
        }
      }
    }
  }
  std::vector<DesignInputs> designs;
  for (std::size_t i = 0; i < all.size(); i += 10) designs.push_back(all[i]);
  return designs;
}

// Designs at the edge of stability with the beam as wide as the bore at a
// mirror, where the searches on the tables' losses end: about two optima a
// search found, R1 and Lr moved by up to 0.5 % (400 designs).
inline std::vector<DesignInputs> edgeDesigns() {
  const DesignInputs optima[] = {{0.114f, 0.4155f, 0.4439f, 41.37f, 41.37f, 0.8f},
                                 {0.372f, 2.099f, 2.167f, 180, 209.8f, 0.3f}};
  std::vector<DesignInputs> designs;
  for (const DesignInputs& optimum : optima) {
    for (int i = -5; i < 5; ++i) {
      for (int j = -10; j < 10; ++j) {
        DesignInputs d = optimum;
        d.R1 = optimum.R1 * (1 + 0.001f * float(i));
        d.Lr = optimum.Lr * (1 + 0.00025f * float(j));
        if (d.L > d.Lr) d.L = d.Lr;
        designs.push_back(d);
      }
    }
  }
  return designs;
}

}  // namespace hene::benchmark_designs
