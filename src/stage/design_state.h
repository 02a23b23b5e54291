#pragma once
// Every quantity carried between the stages. All single precision, 0 at start,
// never reset as a whole: each stage overwrites what it writes.

namespace hene {

struct DesignState {
  float D = 0;              // cm, bore diameter as entered
  float p = 0;              // mm Hg, optimal gas pressure
  float delta = 0;          // optimal neon mole fraction
  float Ir = 0;             // mA, optimal discharge current
  float Kmax = 0;           // 1/cm, maximum small-signal gain
  float R1 = 0;             // m, rear mirror radius as entered
  float R2 = 0;             // m, output mirror radius as entered
  float L = 0;              // cm, tube length as entered
  float Lr = 0;             // cm, resonator length as entered
  float g1 = 0, g2 = 0;     // mirror g-parameters
  float fresnelNumber = 0;  // of the tube aperture
  float w0sq = 0;           // cm^2, square of the TEM00 waist radius
  float z1 = 0;             // cm, waist distance from the rear mirror
  float modeArea = 0;       // cm^2, mean TEM00 cross-section in the tube
  float fillRatio = 0;      // mode volume over tube volume
  float Dp = 0;             // cm, TEM00 beam diameter at the output mirror
  float DpRear = 0;         // cm, TEM00 beam diameter at the rear mirror
  float theta = 0;          // mrad, TEM00 divergence
  float diffLoss = 0;       // per-pass diffraction loss of the mode evaluated last
  float misLoss = 0;        // misalignment loss of the mode evaluated last
  float loss00 = 0;         // TEM00 round-trip loss, natural-log units
  float loss01 = 0;         // TEM01 round-trip loss
  float G = 0;              // %, harmful losses as entered
  float T2 = 0;             // output-mirror transmission, fraction
  float P = 0;              // mW, output power
  float N = 0;              // number of longitudinal modes
  float modeFactor = 0;     // 1 single-mode, 1.5 multimode
  float Utr = 0;            // V, tube voltage
  float Pn = 0;             // W, pump power
  float efficiency = 0;     // output power over pump power
};

// The power stage ran (or runs) its multimode scan: modeFactor is 1.5.
inline bool isMultimode(const DesignState& state) { return state.modeFactor == 1.5f; }

}  // namespace hene
