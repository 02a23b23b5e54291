#pragma once
// Tube voltage, pump power and efficiency of the discharge, from the discharge
// conditions, the tube length and the output power. No input or output here.

namespace hene {

struct ElectricalParameters {
  float fieldStrength = 0;  // V/cm along the discharge; not kept after the stage
  float Utr = 0;            // V, voltage across the tube
  float Pn = 0;             // W, electrical pump power
  float efficiency = 0;     // output power over pump power
};

// D in cm, p in mm Hg, delta the neon fraction, Ir in mA, L in cm, P in mW.
// Each result is stored (rounded to float) before the next one uses it.
ElectricalParameters computeElectricalParameters(float D, float p, float delta, float Ir, float L,
                                                 float P);

// The same formulas with every result kept in double: the physical model's.
struct ElectricalParametersDouble {
  double fieldStrength = 0, Utr = 0, Pn = 0, efficiency = 0;
};
ElectricalParametersDouble electricalParametersDouble(double D, double p, double delta, double Ir,
                                                      double L, double P);

// Cathode area in cm^2 for a discharge current in mA; never stored, so it is
// worked out afresh wherever it is shown.
double cathodeArea(float Ir);

}  // namespace hene
