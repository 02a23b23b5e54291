#pragma once
// Coordinate search for the discharge (pressure, neon fraction, current) of
// largest small-signal gain: one coordinate at a time, fixed signed steps,
// hill climbing, with a tenfold step reduction while no gain has been found.

#include "discharge/gain_coefficient.h"

namespace hene {

struct DischargePoint {
  float p = 0;      // mm Hg
  float delta = 0;  // neon mole fraction
  float Ir = 0;     // mA
};

// Signed steps; a reversal flips the sign, a reduction keeps it.
struct SearchSteps {
  float p = 0.05f;
  float delta = 0.01f;
  float Ir = 0.5f;
};

// What the search looks like at the start and at the end of one pass.
struct PassState {
  int pass = 0;  // counted from 1
  DischargePoint point;
  SearchSteps steps;
  float bestGain = 0;
  float Kmax = 0;
  long evaluations = 0;  // gain evaluations so far, the one of this pass's start included
};

// Told about every pass; the dialogue draws its pass line from this.
class PassObserver {
 public:
  virtual ~PassObserver() = default;
  // After the gain at the pass's starting point has been taken.
  virtual void passStarted(const PassState&) {}
  // After the three line searches, before the pass's verdict.
  virtual void passEnded(const PassState&) {}
};

enum class SearchEnd {
  Converged,   // the search ended as it should, at a physical point with positive gain
  Unphysical,  // a pass ended at a non-physical point, or the search ended without gain
  TooLong,     // the evaluation budget ran out (the search would not end)
};

struct SearchLimits {
  // No search for a bore diameter of a real tube needs more than about a
  // thousand; without a gain the step reductions would go on for ever.
  long maxEvaluations = 10000;
};

struct SearchResult {
  SearchEnd end = SearchEnd::Converged;
  DischargePoint point;  // where the search stopped
  float Kmax = 0;
  SearchSteps steps;  // as they were when the search stopped
  int passes = 0;
  long evaluations = 0;
};

// The start point for a bore diameter: p = 0.35 / D (D = 0 is fault 11),
// delta = 0.16, Ir = 12 D.
DischargePoint startPoint(float D);

// The gain the search climbs: gainCoefficient, or a stand-in in tests.
using GainFunction = float (*)(float D, float p, float delta, float Ir);

// Runs the search from start with the given steps; Kmax starts at 0.
SearchResult searchDischarge(float D, DischargePoint start, SearchSteps steps,
                             PassObserver& observer, SearchLimits limits = {},
                             GainFunction gain = gainCoefficient);

// Pressure and current positive, neon fraction inside 0..1.
bool isPhysical(const DischargePoint& point);

}  // namespace hene
