// The edge wave against the Fresnel integrals' tabulated values, across the
// series, the continued fraction and the asymptotic series it switches between.

#include <gtest/gtest.h>

#include "physical/edge_wave.h"

namespace hene {
namespace {

TEST(EdgeWave, IsTheFresnelIntegralsOfTheEdge) {
  struct Value {
    double t, C, S;
  };
  for (const Value& v : {Value{0, 0, 0}, Value{0.5, 0.4923442258714464, 0.0647324328599993},
                         Value{1, 0.7798934003768228, 0.4382591473903548},
                         Value{2.5, 0.4574130096417771, 0.6191817558195929},
                         Value{3, 0.6057207892976856, 0.4963129989673750},
                         Value{7, 0.5454670925469698, 0.4997047894534468},
                         Value{10, 0.4998986942055157, 0.4681699785848822}}) {
    const std::complex<double> expected =
        0.5 + std::complex<double>(v.C, v.S) / std::complex<double>(1, 1);
    EXPECT_NEAR(std::abs(edgeWave(v.t) - expected), 0, 1e-12) << v.t;
    // Outside the edge: what is missing inside, by the integrals' oddness.
    EXPECT_NEAR(std::abs(edgeWave(-v.t) - (1.0 - expected)), 0, 1e-12) << v.t;
  }
}

}  // namespace
}  // namespace hene
