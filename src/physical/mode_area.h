#pragma once
// The TEM00 eigenmode's own cross-section through the tube: the mean over the
// tube of (int I dA)^2 / int I^2 dA over the bore, I the two travelling waves'
// intensities (each leaving its stop with the same power, the standing wave's
// fringe averaged out). pi w^2 for a Gaussian of radius w.

#include "physical/round_trip.h"

namespace hene {

// cm^2. The Gaussian's mean of pi w(z)^2 where every stop lies beyond 4 of its
// radii (the eigenmode is the Gaussian there far below the tolerance).
double modeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution);

// The Gaussian's own: the round trip's Gaussian's pi w(z)^2 averaged over the
// tube, and its radius at each stop (zero where the resonator is unstable).
struct GaussianMode {
  double area = 0;
  double radiusRear = 0, radiusOut = 0;
};
GaussianMode gaussianMode(const ResonatorGeometry& geometry);

// The area from the propagated eigenmode, whatever the Gaussian's radii;
// refinement multiplies the planes' Fresnel limit and their number per panel
// (panelPlanes, if positive, sets the latter).
double eigenmodeArea(const ResonatorGeometry& geometry, const RoundTripSolution& solution,
                     double refinement = 2, int panelPlanes = 0);

}  // namespace hene
