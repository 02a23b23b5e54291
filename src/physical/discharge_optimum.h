#pragma once
// The discharge (pressure, neon fraction, current) of largest small-signal
// gain, found exactly: the maximum of the dialogue's gain coefficient in
// double, not the point where a coarse search stops.

namespace hene {

struct DischargeOptimum {
  bool found = false;  // false where no discharge of positive gain exists
  double p = 0;        // mm Hg
  double delta = 0;    // neon mole fraction, inside (0, 1)
  double Ir = 0;       // mA
  double Kmax = 0;     // 1/cm, the gain there
};

// D in cm, positive. Deterministic: the same bits for the same D.
DischargeOptimum dischargeOptimum(double D);

}  // namespace hene
