#pragma once
// The round trip of the resonator between its two stops (the bore's ends) at a
// given number of radial nodes: its dominant eigenvalue for azimuthal orders 0
// and 1 and the TEM00 field leaving each stop into the tube.

#include <Eigen/Dense>

#include <complex>

#include "physical/collins_kernel.h"
#include "physical/dominant_eigenpair.h"

namespace hene {

constexpr double kPhysicalWavelength = 0.63e-4;  // cm

// A gap–mirror–gap segment whose Fresnel number is beyond this takes too many
// nodes (3.7 N + 10): its mirror is folded into the tube's kernel and the stop it
// crosses first becomes an edge wave. That treatment's error falls as about
// N^-1.8 (2 % in the loss at N = 150, 0.5 % at 260 on a stability-edge design),
// the direct kernel's cost as N^2 (0.2 s a design at 150).
constexpr double kFoldedGapFresnel = 150;

// What the fold leaves unknown in |gamma|: a share of the loss (against the
// direct kernel up to 10 % of the modes' losses, 7 % at |1 - A| = 0.05) and a
// floor where the loss is far smaller (the straight edge taken for the bore's
// circle): up to 6e-7 a pass on the lowest mode, either way, and 3e-6 on the
// next, on near-confocal resonators whose losses are 1e-9 to 1e-5. Where no gap
// is folded the losses are known to the tolerance they settle to.
constexpr ModulusBand kFoldedAccuracy{0.1, 3e-6};
constexpr ModulusBand kDirectAccuracy{1e-4, 1e-12};

struct ResonatorGeometry {
  double stop = 0;           // cm, the bore's radius
  double tube = 0;           // cm, stop to stop
  double gap = 0;            // cm, each stop to its mirror
  double rear = 0, out = 0;  // cm, mirror radii, infinite for flat
};

// D in cm, R1 and R2 in m (above 500 m flat), L and Lr in cm.
ResonatorGeometry resonatorGeometry(double D, double R1, double R2, double L, double Lr);

// The round trip's ABCD from the rear stop back to it, and the radius of its
// Gaussian there (zero where the resonator is not stable).
Abcd roundTripSystem(const ResonatorGeometry& geometry);

// The largest Fresnel number of the kernels the discretisation must resolve.
double largestFresnelNumber(const ResonatorGeometry& geometry);

struct RoundTripSolution {
  RadialRule rule;
  std::complex<double> gamma00, gamma01;
  bool converged = false;  // the eigen-solver's residuals settled
  // How well |gamma| is known: kFoldedAccuracy where a gap is folded, else
  // kDirectAccuracy. Eigenvalues that close to the largest are one to it.
  ModulusBand accuracy;
  // TEM00's field u(r) at the nodes as it leaves each stop into the tube, each
  // with unit power.
  Eigen::VectorXcd leavingRear, leavingOut;
  // Each order's eigenvector: its field u(r) at the nodes of the rear stop.
  Eigen::VectorXcd mode00, mode01;
};

// `coarser`, a solution of the same resonator on fewer nodes, starts the
// eigen-solver from its modes.
RoundTripSolution solveRoundTrip(const ResonatorGeometry& geometry, int nodes,
                                 double foldAbove = kFoldedGapFresnel,
                                 const RoundTripSolution* coarser = nullptr);

}  // namespace hene
