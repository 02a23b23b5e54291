#include "resonator/mode_loss.h"

#include "base/checked.h"
#include "resonator/loss_tables.h"
#include "stage/design_state.h"

namespace hene {

constexpr FaultPlaces place{32};  // this file's number in the fault report (README)

float blendedDiffractionLoss(const DesignState& s, int mode) {
  const double gg = double(s.g1) * s.g2;
  const float symmetricArg = store(squareRoot(gg, place(2)), place(1));
  const float symmetricLoss = tableLoss(mode, 0, symmetricArg, s.fresnelNumber);
  // The flat-mirror table covers g1 g2 in [0.5, 1]; a smaller product is folded.
  float flatArg = store(gg, place(3));
  if (0.5 > flatArg) flatArg = store(1 - double(flatArg), place(4));
  const float flatLoss = tableLoss(mode, 1, flatArg, s.fresnelNumber);
  // 0 for equal g-parameters, 1 with one flat mirror.
  const double unequal = divide(double(s.g1) - s.g2, 1 - double(s.g2) * s.g1, place(5));
  const double w = unequal * unequal;
  return store(flatLoss * w + symmetricLoss * (1 - w), place(6));
}

bool diffractionLossesInRange(const DesignState& state) {
  for (int mode = 0; mode <= 1; ++mode) {
    const float loss = blendedDiffractionLoss(state, mode);
    if (!(loss >= 0 && loss <= 1)) return false;
  }
  return true;
}

namespace {

// The misalignment formula once for either precision: `keep` rounds what the
// dialogue stores.
template <class Keep>
double misalignment(const MisalignmentGeometry& s, Keep keep) {
  const double R1 = s.R1, R2 = s.R2, Lr = s.Lr;
  const double zW = s.z1 / 100;               // waist from the rear mirror, m
  const double gap = ((Lr - s.L) / 100) / 2;  // mirror to the near tube end, m
  const double ell = Lr / 100;                // resonator length, m

  // The larger distance from the waist to a tube end (the second on a tie).
  const double toRearEnd = zW - gap;
  const double toOutputEnd = (Lr / 100 - zW) - gap;
  const auto farEndDistance = keep(toRearEnd > toOutputEnd ? toRearEnd : toOutputEnd, place(7));

  // Square of the confocal parameter, m^2.
  double confocalSq;
  if (s.R1 == s.R2) {
    confocalSq = keep(ell * ((R2 + R1) - ell), place(8));
  } else {
    const double denominator = (R2 + R1) - (Lr * 2) / 100;
    confocalSq = keep(divide(ell * 4 * (R1 - ell) * (R2 - ell) * ((R2 + R1) - ell),
                             denominator * denominator, place(10)),
                      place(9));
    if (confocalSq == 0) return s.diffLoss;
  }

  const auto scaledAperture = keep(
      divide(
          s.D * 0.01 * 1.4142,
          squareRoot(divide(double(farEndDistance) * farEndDistance * 4, confocalSq, place(14)) + 1,
                     place(13)),
          place(12)),
      place(11));
  const double exponent =
      ((double(scaledAperture) - squareRoot(confocalSq, place(15)) * 2.4e-5) * 9.015e-5) / 6.3e-7;
  return keep((power(10, exponent, place(17)) - 1) * s.diffLoss, place(16));
}

}  // namespace

float misalignmentLoss(const DesignState& s) {
  return float(misalignment(MisalignmentGeometry{s.D, s.R1, s.R2, s.L, s.Lr, s.z1, s.diffLoss},
                            SinglePrecision{}));
}

double misalignmentLoss(const MisalignmentGeometry& geometry) {
  return misalignment(geometry, DoublePrecision{});
}

float modeLoss(DesignState& s, int mode) {
  s.diffLoss = blendedDiffractionLoss(s, mode);
  s.misLoss = misalignmentLoss(s);
  // Two diffraction passes and one misalignment loss per round trip.
  return store(ln(divide(1, 1 - double(s.diffLoss), place(20)), place(19)) * 2 +
                   ln(divide(1, 1 - double(s.misLoss), place(22)), place(21)),
               place(18));
}

}  // namespace hene
