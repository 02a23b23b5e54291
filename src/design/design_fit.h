#pragma once
// What it takes to build a design beside what the dialogue checks: the tube
// must fit between its mirrors, and a resonator near an edge of stability
// loses its mode to the first small error of a mirror. The dialogue computes
// any design all the same; the batch commands say whether it can be built.

#include <optional>
#include <string_view>

#include "design/design_inputs.h"

namespace hene {

struct DesignResult;

// Lr − L in cm: what is left between the tube's ends and the mirrors.
double clearance(const DesignInputs& inputs);

// The distance of g1·g2 from the nearer edge of the stable range [0, 1):
// negative outside it; none before the resonator stage has both g-parameters.
std::optional<double> stabilityMargin(const DesignResult& result);

// Why the design cannot be built, or empty when it can.
std::string_view unbuildableReason(const DesignInputs& inputs);

}  // namespace hene
