/*
 * Works out whether a design's tube fits and how far its resonator is from the limits of
 * stability.
 */
#include "design/design_fit.h"

#include <algorithm>

#include "design/design_run.h"

namespace hene {

double clearance(const DesignInputs& inputs) { return double(inputs.Lr) - double(inputs.L); }

std::optional<double> stabilityMargin(const DesignResult& result) {
  if (!result.reach.gParameters) return std::nullopt;
  // A product of 0.95 gives 0.05, 0.5 gives 0.5, 1.2 gives -0.2 and -0.1 gives -0.1.
  const double product = double(result.state.g1) * result.state.g2;
  return std::min(product, 1.0 - product);
}

std::string_view unbuildableReason(const DesignInputs& inputs) {
  return clearance(inputs) < 0 ? "the tube is longer than the resonator" : std::string_view();
}

}  // namespace hene
