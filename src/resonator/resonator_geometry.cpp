#include "resonator/resonator_geometry.h"

#include <cmath>

#include "base/checked.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{31};  // this file's number in the fault report (README)

namespace {

// Wavelength in cm, held in single precision like every stored value.
constexpr float kWavelength = 6.3e-5f;

// Why a root of the beam formulas has a negative argument: a convex mirror,
// or, with both radii positive, a resonator at the stability limit.
ResonatorVerdict negativeRoot(const DesignState& s) {
  return s.R1 < 0 || s.R2 < 0 ? ResonatorVerdict::ConvexMirror : ResonatorVerdict::StabilityLimit;
}

}  // namespace

double waistFromRearMirror(double R1, double R2, double Lr) {
  if (R1 == R2) return Lr / 2;
  return divide((100 * R2 - Lr) * Lr, 100 * (R2 + R1) - 2 * Lr, place(15));
}

ResonatorVerdict resonatorGeometry(DesignState& s) {
  const double R1 = s.R1, R2 = s.R2, L = s.L, Lr = s.Lr, D = s.D;

  const float tubeRadius = store((D / 100) / 2, place(1));
  s.g1 = store(1 - divide(Lr / 100, R1, place(3)), place(2));
  s.g2 = store(1 - divide(Lr / 100, R2, place(5)), place(4));
  const double gg = double(s.g1) * s.g2;
  if (!(gg >= 0 && gg < 1)) return ResonatorVerdict::Unstable;

  s.fresnelNumber =
      store(divide(double(tubeRadius) * tubeRadius, (Lr * 6.3e-7) / 100, place(7)), place(6));
  const double lambda = kWavelength;

  // Waist. A convex mirror, or rounding at the stability limit, are the only
  // ways a root below can get a negative argument; either is rejected there.
  if (s.R1 == s.R2) {
    const double radicand = (R1 * 200 - Lr) * Lr;
    if (radicand < 0) return negativeRoot(s);
    s.w0sq = store(squareRoot(radicand, place(9)) * lambda / 6.28, place(8));
    s.z1 = store(waistFromRearMirror(R1, R2, Lr), place(10));
  } else {
    const double A = (R1 * 100 - Lr) * Lr * (R2 * 100 - Lr) * ((R2 + R1) * 100 - Lr);
    const double B = (R2 + R1) * 100 - 2 * Lr;
    if (A < 0) return negativeRoot(s);
    s.w0sq =
        store(divide(squareRoot(A, place(13)) * lambda, std::fabs(B) * 3.14, place(12)), place(11));
    // A mirror with g exactly 0 leaves no waist; shown as the rear-mirror case
    // whichever mirror it is.
    if (s.w0sq == 0) return ResonatorVerdict::RearBeamTooLarge;
    s.z1 = store(waistFromRearMirror(R1, R2, Lr), place(14));
  }

  // Mode volume: the integral of pi w(z)^2 over the tube, centred between the mirrors.
  const double w0sq = s.w0sq, z1 = s.z1;
  const float modeVolume =
      store(w0sq * 3.14 * L +
                (power(2 * z1 - Lr + L, 3, place(17)) + power(L + Lr - 2 * z1, 3, place(18))) *
                    divide(power(lambda, 2, place(20)) / 3.14, w0sq, place(19)) / 24,
            place(16));
  s.modeArea = store(divide(modeVolume, L, place(22)), place(21));
  s.fillRatio = store(divide(double(s.modeArea) / 3.14, D * D, place(24)) * 4, place(23));
  const double areaRadicand = (double(s.modeArea) * 4) / 3.14;
  if (areaRadicand < 0) return negativeRoot(s);
  const float modeDiameter = store(squareRoot(areaRadicand, place(26)), place(25));
  if (!(s.D >= modeDiameter)) return ResonatorVerdict::ModeTooLarge;

  // Beam diameters at the mirrors.
  const double outputScale = (100 * lambda * R2) / 3.14;
  if (s.R1 == s.R2) {
    const double ratio = divide(Lr, R2 * 200 - Lr, place(27));
    if (outputScale < 0 || ratio < 0) return negativeRoot(s);
    s.Dp = store(2 * squareRoot(outputScale, place(29)) * power(ratio, 0.25, place(30)), place(28));
    s.DpRear = s.Dp;
  } else {
    const double qBase = divide(Lr, (R2 + R1) * 100 - Lr, place(31));
    if (qBase < 0) return negativeRoot(s);
    const float q = store(power(qBase, 0.25, place(33)), place(32));
    const double outputRatio = divide(R1 * 100 - Lr, R2 * 100 - Lr, place(34));
    if (outputScale < 0 || outputRatio < 0) return negativeRoot(s);
    s.Dp = store(2 * squareRoot(outputScale, place(36)) * power(outputRatio, 0.25, place(37)) * q,
                 place(35));
    const double rearScale = (100 * lambda * R1) / 3.14;
    const double rearRatio = divide(R2 * 100 - Lr, R1 * 100 - Lr, place(38));
    if (rearScale < 0 || rearRatio < 0) return negativeRoot(s);
    s.DpRear = store(2 * squareRoot(rearScale, place(40)) * power(rearRatio, 0.25, place(41)) * q,
                     place(39));
  }

  // A beam exactly as wide as the bore still fits.
  if (!(s.D >= s.DpRear)) return ResonatorVerdict::RearBeamTooLarge;
  if (!(s.D >= s.Dp)) return ResonatorVerdict::OutputBeamTooLarge;
  return ResonatorVerdict::Accepted;
}

void beamDivergence(DesignState& s) {
  const double lambda = kWavelength;
  s.theta =
      store(divide(lambda / 3.14, squareRoot(s.w0sq, place(44)), place(43)) * 1000, place(42));
}

}  // namespace hene
