#pragma once
// The working record of the output-power stage: line-shape constants, losses,
// the transmission scan and the longitudinal-mode table. One instance lives for
// the whole program; nothing in it is cleared except where the stage says so
// (the progress counter, in particular, carries over from one pass to the next).

#include <array>

#include "power/line_shape.h"

namespace hene {

struct PowerWork {
  static constexpr int sideCapacity = 52;
  static constexpr int intensityCapacity = 56;

  float saturationIntensity = 0;  // W/cm^2
  float voigtA = 0;               // Voigt damping parameter
  float modeSpacing = 0;          // in normalised offset units
  float gainNorm = 0;             // Kmax / lineShapeSum(0), 1/cm per unit of the sum
  float roundTripGain = 0;        // 2 Kmax L
  float cavityLoss = 0;           // round-trip loss without the output coupling
  IntegrationGrid grid;           // the abscissae and Gaussian weights for voigtA
  HoleShapes holeShapes;          // the hole shapes of the current mode table on that grid

  // Transmission scan.
  float t2Step = 0;
  int scanState = 0;
  float bestPower = 0;
  float newPower = 0;

  int maxSide = 25;             // search limit per side
  bool tableBuilt = false;      // the mode table of this pass exists
  bool tableTruncated = false;  // a side had more modes above threshold than the table holds
  int tableColumn = 0;          // offset of the next column of the intermediate table
  float thresholdGain = 0;      // 1/cm needed at the current T2

  int modeCount = 0;       // K, entries in the mode table
  int firstActive = 0;     // lowest index of the active range
  int lastEntry = -1;      // K - 1, fixed when the table is built
  float middleIndex = 0;   // (K - 1) / 2, x.5 when K is even
  float intensitySum = 0;  // active modes, saturation units
  int unsettledCount = 0;  // entries of the current sweep outside the band
  // When a relaxation gives up: after sweepLimit sweeps and relaxationCallBudget
  // saturated sums, whichever comes later. Designs with almost no loss need
  // thousands of sweeps, some over ten thousand, of a few modes each; the budget
  // lets those cheap ones go on a while, yet keeps a relaxation of a few modes
  // to a few seconds.
  int sweepLimit = 10000;
  long relaxationCallBudget = 60000;
  float progressCount = 0;  // grid points of saturated sums since the last results screen

  std::array<float, sideCapacity> sideOffset{};
  std::array<float, sideCapacity> sideGain{};
  std::array<float, sideCapacity> modeOffset{};
  std::array<float, sideCapacity> modeGain{};
  std::array<float, sideCapacity> unsaturatedRatio{};
  std::array<float, sideCapacity> saturatedRatio{};
  std::array<float, intensityCapacity> modeIntensity{};
};

}  // namespace hene
