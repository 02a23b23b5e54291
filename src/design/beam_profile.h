#pragma once
// The TEM00 beam of a design drawn from its stored waist: w(z) along the
// resonator. It uses the model's own constants (pi as 3.14, the wavelength
// 6.3e-5 cm in single precision), so that at the mirrors it gives the stored
// beam diameters.

namespace hene {

struct DesignState;

// cm: the distance over which the beam area doubles, pi w0^2 / lambda.
double rayleighRange(const DesignState& state);

// cm: the 1/e^2 intensity radius at z cm from the rear mirror.
double beamRadius(const DesignState& state, double z);

}  // namespace hene
