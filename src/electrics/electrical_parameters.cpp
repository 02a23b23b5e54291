#include "electrics/electrical_parameters.h"

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{51};  // this file's number in the fault report (README)

ElectricalParameters computeElectricalParameters(float D, float p, float delta, float Ir, float L,
                                                 float P) {
  ElectricalParameters result;
  // Used by both terms of the field; a formula value, never stored.
  const double x = ((double(p) * p * p) * Ir) * (double(D) * D);
  // Helium share weights the first term, neon share the second.
  result.fieldStrength =
      store(divide(double(p) * 33.35, power(x, 0.3, place(3)), place(2)) * (1.0 - double(delta)) +
                divide((19.35 * double(delta)) * p, power(x, 0.363, place(5)), place(4)),
            place(1));
  result.Utr = store(double(L) * result.fieldStrength + 200.0, place(6));
  // V times mA gives mW: the division brings it to W.
  result.Pn = store(divide(double(result.Utr) * Ir, 1000.0, place(8)), place(7));
  // P in mW over Pn in W.
  result.efficiency =
      store(divide(divide(double(P), result.Pn, place(11)), 1000.0, place(10)), place(9));
  return result;
}

double cathodeArea(float Ir) { return divide(double(Ir), 0.3, place(12)); }

}  // namespace hene
