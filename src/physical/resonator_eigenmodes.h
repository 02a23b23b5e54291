#pragma once
// The resonator's own modes: the round-trip diffraction integral of the real
// geometry (the bore a circular stop at each tube end, each end (Lr - L)/2 from
// its mirror) solved as an eigenproblem for azimuthal orders 0 (TEM00) and 1
// (the lowest order-1 mode, TEM01), and the TEM00 eigenmode's own
// cross-section through the tube. All double precision; lambda = 0.63 um.

namespace hene {

struct ResonatorEigenmodes {
  // False where the tube is longer than the resonator: no physical resonator,
  // and nothing below is meaningful.
  bool resonator = false;
  // False where the node count ran out before the losses settled.
  bool converged = false;
  // |gamma| of the eigenvalue of largest modulus, per order.
  double gamma00 = 0, gamma01 = 0;
  // Per-pass diffraction loss 1 - |gamma| (what the misalignment formula reads)
  // and the round-trip diffraction loss -ln|gamma|^2, natural-log units.
  double passLoss00 = 0, passLoss01 = 0;
  double roundTrip00 = 0, roundTrip01 = 0;
  // cm^2: the mean over the tube of (int I dA)^2 / int I^2 dA over the bore, I the
  // two travelling waves of the TEM00 eigenmode (the standing-wave fringe
  // averaged out); pi w^2 for a Gaussian of radius w.
  double modeArea = 0;
  // cm: the TEM00 eigenmode's 1/e^2 intensity radius at the rear and at the
  // output tube end (where the intensity falls to 1/e^2 of its peak).
  double radiusRear = 0, radiusOut = 0;
  int nodes = 0;  // radial nodes the losses settled at
};

// D in cm, R1 and R2 in m (above 500 m a mirror is flat), L and Lr in cm. The
// last 512 geometries' modes are kept (thread-safe): asked again, the same bits
// come back at once.
ResonatorEigenmodes resonatorEigenmodes(double D, double R1, double R2, double L, double Lr);

}  // namespace hene
