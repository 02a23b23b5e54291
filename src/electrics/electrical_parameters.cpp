#include "electrics/electrical_parameters.h"

#include "console/checked.h"

namespace hene {

ElectricalParameters computeElectricalParameters(float D, float p, float delta, float Ir, float L,
                                                 float P) {
  ElectricalParameters result;
  // Used by both terms of the field; a formula value, never stored.
  const double x = ((double(p) * p * p) * Ir) * (double(D) * D);
  // Helium share weights the first term, neon share the second.
  result.fieldStrength = store(divide(double(p) * 33.35, power(x, 0.3)) * (1.0 - double(delta)) +
                               divide((19.35 * double(delta)) * p, power(x, 0.363)));
  result.Utr = store(double(L) * result.fieldStrength + 200.0);
  // V times mA gives mW: the division brings it to W.
  result.Pn = store(divide(double(result.Utr) * Ir, 1000.0));
  // P in mW over Pn in W.
  result.efficiency = store(divide(divide(double(P), result.Pn), 1000.0));
  return result;
}

double cathodeArea(float Ir) { return divide(double(Ir), 0.3); }

}  // namespace hene
