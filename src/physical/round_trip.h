#pragma once
// The round trip of the resonator between its two stops (the bore's ends) at a
// given number of radial nodes: its dominant eigenvalue for azimuthal orders 0
// and 1 and the TEM00 field leaving each stop into the tube.

#include <Eigen/Dense>

#include <complex>
#include <memory>

#include "physical/collins_kernel.h"
#include "physical/dominant_eigenpair.h"
#include "physical/stop_spill.h"

namespace hene {

constexpr double kPhysicalWavelength = 0.63e-4;  // cm

// A gap–mirror–gap segment whose Fresnel number is beyond this would set the
// direct kernel's node count (3.7 N + 10, its cost as N^2): it goes with the
// tube as one kernel, less the field its stop spills (stop_spill.h), where the
// stop's edge zone is small enough.
constexpr double kSpilledGapFresnel = 100;
// A spilled gap's field leaving its stop is taken on as many nodes as its
// kernel needs up to the first count; up to the second its samples on the
// eigenproblem's nodes are the kernel's on as many input nodes; beyond, the
// stop's image through the gap.
constexpr double kFinestLeaving = 600;
constexpr double kFinestLeavingInput = 4000;

// What the method leaves unknown in |gamma|: where a gap is spilled, the
// windows' share of the loss (1e-5 against the direct kernel) and a floor for
// losses far smaller; else the tolerance the losses settle to.
constexpr ModulusBand kSpilledAccuracy{1e-4, 1e-9};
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

// What a solution's leaving fields are built from: both sides' kernels and
// TEM00's eigenvector.
struct RoundTripSides;

struct RoundTripSolution {
  RadialRule modeRule;  // the eigenproblem's nodes
  // The leaving fields' nodes: the eigenproblem's, or more where a spilled
  // gap's field needs them.
  RadialRule rule;
  std::complex<double> gamma00, gamma01;
  bool converged = false;  // the eigen-solver's residuals settled
  // How well |gamma| is known: kSpilledAccuracy where a gap is spilled, else
  // kDirectAccuracy. Eigenvalues that close to the largest are one to it.
  ModulusBand accuracy;
  // TEM00's field u(r) at the nodes as it leaves each stop into the tube, each
  // with unit power.
  Eigen::VectorXcd leavingRear, leavingOut;
  // Each order's eigenvector: its field u(r) at the rear stop on modeRule
  // (leaving it, or arriving at it where a gap is spilled).
  Eigen::VectorXcd mode00, mode01;
  // The spilled gaps' parts that finer solutions of the same resonator reuse.
  std::shared_ptr<const StopSpill> spillRear, spillOut;
  // Held where the leaving fields were left for later (leaveStops).
  std::shared_ptr<const RoundTripSides> sides;
};

// `coarser`, a solution of the same resonator on fewer nodes, starts the
// eigen-solver from its modes. Without `leaving` the leaving fields are left
// empty and the solution holds its sides instead, for leaveStops: a search over
// node counts builds them only for the solution it keeps.
RoundTripSolution solveRoundTrip(const ResonatorGeometry& geometry, int nodes,
                                 double spillAbove = kSpilledGapFresnel,
                                 const RoundTripSolution* coarser = nullptr, bool leaving = true);

// Fills the leaving fields of a solution solved without them (the same bits as
// had they been asked for at once) and lets its sides go.
void leaveStops(RoundTripSolution& solution);

}  // namespace hene
