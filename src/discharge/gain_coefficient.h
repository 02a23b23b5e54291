#pragma once

namespace hene {

// Small-signal gain coefficient of the 0.63 um line, 1/cm, for the bore
// diameter D (cm), pressure p (mm Hg), neon fraction delta and current Ir (mA).
// Evaluated for whatever arguments it is given: nothing keeps them physical.
float gainCoefficient(float D, float p, float delta, float Ir);

// The same formula with every term kept in double: the physical model's.
double gainCoefficientDouble(double D, double p, double delta, double Ir);

}  // namespace hene
