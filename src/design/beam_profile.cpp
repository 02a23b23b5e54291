#include "design/beam_profile.h"

#include <cmath>

#include "stage/design_state.h"

namespace hene {

namespace {

const double kWavelength = double(6.3e-5f);  // cm, as the resonator stage stores it

}  // namespace

double rayleighRange(const DesignState& state) { return 3.14 * double(state.w0sq) / kWavelength; }

double beamRadius(const DesignState& state, double z) {
  const double distance = (z - double(state.z1)) / rayleighRange(state);
  return std::sqrt(double(state.w0sq) * (1 + distance * distance));
}

}  // namespace hene
