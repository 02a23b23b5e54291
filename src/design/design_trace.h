#pragma once
// What a design's run shows along the way beyond its stored values, for the
// design sheet: the columns of the coupling scan, and the gain line with its
// modes once the power stage has its results.

#include <optional>
#include <vector>

#include "converged/converged_power.h"

namespace hene {

// One column of the intermediate table, as the dialogue would show it.
struct ScanColumn {
  bool multimode = false;  // of the multimode re-scan
  double transmissionPercent = 0;
  double powerMw = 0;
};

// The line and its longitudinal modes at the chosen transmission, the mode
// intensities relaxed there.
struct GainLine {
  float voigtA = 0;
  float gainNorm = 0;                  // 1/cm per unit of the raw line-shape sum
  float thresholdGain = 0;             // 1/cm, at the chosen T2
  std::vector<float> modeOffset;       // the whole table: dropped entries burn holes too
  std::vector<float> modeIntensity;    // in units of the saturation intensity
  int firstActive = 0, activeEnd = 0;  // the oscillating entries [firstActive, activeEnd)
};

struct DesignTrace {
  std::vector<ScanColumn> scan;  // every column of the intermediate tables, in order
  std::optional<GainLine> line;
  // The converged model's P(T2) and optimum T2c, where it lases.
  std::optional<CouplingCurve> converged;
};

// A normalised offset of the line in MHz from its centre.
double offsetMHz(double normalisedOffset);

// The unsaturated and the hole-burnt gain, 1/cm, at a normalised offset;
// empty on an arithmetic fault.
std::optional<double> unsaturatedGain(const GainLine& line, float x);
std::optional<double> holeBurntGain(const GainLine& line, float x);

}  // namespace hene
