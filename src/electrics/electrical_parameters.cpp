#include "electrics/electrical_parameters.h"

#include "base/checked.h"

namespace hene {

constexpr FaultPlaces place{51};  // this file's number in the fault report (README)

namespace {

// The formulas once for either precision: `keep` rounds what the dialogue stores.
template <class Result, class Keep>
Result electrics(double D, double p, double delta, double Ir, double L, double P, Keep keep) {
  Result result;
  // Used by both terms of the field; a formula value, never stored.
  const double x = ((p * p * p) * Ir) * (D * D);
  // Helium share weights the first term, neon share the second.
  result.fieldStrength = keep(divide(p * 33.35, power(x, 0.3, place(3)), place(2)) * (1.0 - delta) +
                                  divide((19.35 * delta) * p, power(x, 0.363, place(5)), place(4)),
                              place(1));
  result.Utr = keep(L * result.fieldStrength + 200.0, place(6));
  // V times mA gives mW: the division brings it to W.
  result.Pn = keep(divide(double(result.Utr) * Ir, 1000.0, place(8)), place(7));
  // P in mW over Pn in W.
  result.efficiency = keep(divide(divide(P, result.Pn, place(11)), 1000.0, place(10)), place(9));
  return result;
}

}  // namespace

ElectricalParameters computeElectricalParameters(float D, float p, float delta, float Ir, float L,
                                                 float P) {
  return electrics<ElectricalParameters>(D, p, delta, Ir, L, P, SinglePrecision{});
}

ElectricalParametersDouble electricalParametersDouble(double D, double p, double delta, double Ir,
                                                      double L, double P) {
  return electrics<ElectricalParametersDouble>(D, p, delta, Ir, L, P, DoublePrecision{});
}

double cathodeArea(float Ir) { return divide(double(Ir), 0.3, place(12)); }

}  // namespace hene
