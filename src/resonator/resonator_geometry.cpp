#include "resonator/resonator_geometry.h"

#include <cmath>

#include "console/checked.h"
#include "frame/design_state.h"

namespace hene {

namespace {

// Wavelength in cm, held in single precision like every stored value.
constexpr float kWavelength = 6.3e-5f;

}  // namespace

ResonatorVerdict resonatorGeometry(DesignState& s) {
  const double R1 = s.R1, R2 = s.R2, L = s.L, Lr = s.Lr, D = s.D;

  const float tubeRadius = store((D / 100) / 2);
  s.g1 = store(1 - divide(Lr / 100, R1));
  s.g2 = store(1 - divide(Lr / 100, R2));
  const double gg = double(s.g1) * s.g2;
  if (!(gg >= 0 && gg < 1)) return ResonatorVerdict::Unstable;

  s.fresnelNumber = store(divide(double(tubeRadius) * tubeRadius, (Lr * 6.3e-7) / 100));
  const double lambda = kWavelength;

  // Waist. A convex mirror is the only way a root below can get a negative
  // argument; it is rejected where that happens.
  if (s.R1 == s.R2) {
    const double radicand = (R1 * 200 - Lr) * Lr;
    if (radicand < 0) return ResonatorVerdict::ConvexMirror;
    s.w0sq = store(squareRoot(radicand) * lambda / 6.28);
    s.z1 = store(Lr / 2);
  } else {
    const double A = (R1 * 100 - Lr) * Lr * (R2 * 100 - Lr) * ((R2 + R1) * 100 - Lr);
    const double B = (R2 + R1) * 100 - 2 * Lr;
    if (A < 0) return ResonatorVerdict::ConvexMirror;
    s.w0sq = store(divide(squareRoot(A) * lambda, std::fabs(B) * 3.14));
    // A mirror with g exactly 0 leaves no waist; shown as the rear-mirror case
    // whichever mirror it is.
    if (s.w0sq == 0) return ResonatorVerdict::RearBeamTooLarge;
    s.z1 = store(divide((100 * R2 - Lr) * Lr, 100 * (R2 + R1) - 2 * Lr));
  }

  // Mode volume: the integral of pi w(z)^2 over the tube, centred between the mirrors.
  const double w0sq = s.w0sq, z1 = s.z1;
  const float modeVolume =
      store(w0sq * 3.14 * L + (power(2 * z1 - Lr + L, 3) + power(L + Lr - 2 * z1, 3)) *
                                  divide(power(lambda, 2) / 3.14, w0sq) / 24);
  s.modeArea = store(divide(modeVolume, L));
  s.fillRatio = store(divide(double(s.modeArea) / 3.14, D * D) * 4);
  const double areaRadicand = (double(s.modeArea) * 4) / 3.14;
  if (areaRadicand < 0) return ResonatorVerdict::ConvexMirror;
  const float modeDiameter = store(squareRoot(areaRadicand));
  if (!(s.D >= modeDiameter)) return ResonatorVerdict::ModeTooLarge;

  // Beam diameters at the mirrors.
  const double outputScale = (100 * lambda * R2) / 3.14;
  if (s.R1 == s.R2) {
    const double ratio = divide(Lr, R2 * 200 - Lr);
    if (outputScale < 0 || ratio < 0) return ResonatorVerdict::ConvexMirror;
    s.Dp = store(2 * squareRoot(outputScale) * power(ratio, 0.25));
    s.DpRear = s.Dp;
  } else {
    const double qBase = divide(Lr, (R2 + R1) * 100 - Lr);
    if (qBase < 0) return ResonatorVerdict::ConvexMirror;
    const float q = store(power(qBase, 0.25));
    const double outputRatio = divide(R1 * 100 - Lr, R2 * 100 - Lr);
    if (outputScale < 0 || outputRatio < 0) return ResonatorVerdict::ConvexMirror;
    s.Dp = store(2 * squareRoot(outputScale) * power(outputRatio, 0.25) * q);
    const double rearScale = (100 * lambda * R1) / 3.14;
    const double rearRatio = divide(R2 * 100 - Lr, R1 * 100 - Lr);
    if (rearScale < 0 || rearRatio < 0) return ResonatorVerdict::ConvexMirror;
    s.DpRear = store(2 * squareRoot(rearScale) * power(rearRatio, 0.25) * q);
  }

  // A beam exactly as wide as the bore still fits.
  if (!(s.D >= s.DpRear)) return ResonatorVerdict::RearBeamTooLarge;
  if (!(s.D >= s.Dp)) return ResonatorVerdict::OutputBeamTooLarge;
  return ResonatorVerdict::Accepted;
}

void beamDivergence(DesignState& s) {
  const double lambda = kWavelength;
  s.theta = store(divide(lambda / 3.14, squareRoot(s.w0sq)) * 1000);
}

}  // namespace hene
