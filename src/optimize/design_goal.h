#pragma once
// What an optimisation asks of a design: the quantity to maximise or to
// minimise and the limits it must keep. A design that the program rejects,
// that does not lase, that faults or that breaks a limit is infeasible: it
// never counts as a design of zero power.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "optimize/power_figures.h"

namespace hene {

struct DesignResult;

enum class Quantity { P, Efficiency, Pmin, P05, Yield, L, Lr, Pn, Utr };
enum class RegimeWanted { Any, Single, Multi };

struct QuantityInfo {
  Quantity quantity;
  std::string_view name;     // the option word: "P05"
  std::string_view unit;     // "mW"; "1" for a plain number
  std::string_view meaning;  // a few English words
  bool maximized;            // a word of --maximize, else of --minimize
  bool fromSamples;          // needs the tolerance samples
};

std::span<const QuantityInfo> quantities();
const QuantityInfo& quantityInfo(Quantity quantity);

// The limits a design must keep, in the order a report names them.
enum class Limit {
  Lasing,
  Regime,
  Modes,
  Voltage,
  Pump,
  Clearance,
  Margin,
  Power,
  Efficiency,
  Yield
};
inline constexpr int kLimitCount = 10;

struct LimitInfo {
  Limit limit;
  std::string_view name;     // in the trace's failing column: "clearance"
  std::string_view failure;  // what breaking it means, for the summary
};

std::span<const LimitInfo> limits();
const LimitInfo& limitInfo(Limit limit);

struct Goal {
  Quantity quantity = Quantity::P;
  bool minimize() const { return !quantityInfo(quantity).maximized; }
};

struct DesignConstraints {
  RegimeWanted regime = RegimeWanted::Any;
  std::optional<int> maxModes;          // longitudinal modes N
  std::optional<double> maxVoltage;     // V, tube voltage Utr
  std::optional<double> maxPump;        // W, pump power Pn
  double minClearance = 0;              // cm, Lr − L; always kept
  double minMargin = 0;                 // of g1·g2 from the edges of [0, 1)
  std::optional<double> minPower;       // mW
  std::optional<double> minEfficiency;  // a point of a trade-off front
  std::optional<double> minYield;       // share of the tolerance samples, 0..1
  // cm: the scale of a clearance broken, the width of the wider of the L and Lr boxes.
  double lengthScale = 1;
};

// From the option words; empty for an unknown word.
std::optional<Quantity> quantityNamed(std::string_view name, bool maximized);
std::optional<RegimeWanted> regimeWantedNamed(std::string_view name);
// "single", "multi" or "any", the words of --regime.
std::string_view regimeWantedName(RegimeWanted regime);

// True when the design lased in the single-mode (TEM00 only) regime of the
// dialogue's model; only meaningful for a design that reached its power results.
bool isSingleMode(const DesignResult& result);

// The figures of a design's tolerance samples (common random numbers).
struct SampleFigures {
  std::uint64_t samples = 0;   // 0: no samples were drawn
  std::uint64_t working = 0;   // lasing in the regime asked, the tube fitting its resonator
  std::uint64_t yielding = 0;  // working, with P at least --min-power
  double P05 = 0;              // mW, 5th percentile of P, 0 for a sample that does not work
  double yield() const { return samples ? double(yielding) / double(samples) : 0; }
};

// Whether one tolerance sample works as `constraints` ask: it lases in the
// regime asked and its tube fits its resonator; `yields` also has its P at
// least --min-power.
struct SampleVerdict {
  bool works = false, yields = false;
  double P = 0;  // mW, 0 when it does not work
};
SampleVerdict judgeSample(const DesignResult& sample, const PowerFigures& power,
                          const DesignConstraints& constraints);

struct DesignScore {
  bool feasible = false;
  bool minimize = false;
  double value = 0;  // the goal's quantity, for a design that lases
  // Each broken limit over its own scale (a length over the box's width, a
  // power or a voltage over its limit); their sum for an infeasible design.
  // A design that does not lase adds 100 and how early it stopped, so that
  // every design that lases is nearer.
  std::array<double, kLimitCount> violations{};
  double violation = 0;
  // Signed, over the same scales: below 0 the room left, above 0 the excess;
  // -1 for a limit not asked. The optimizer reads it for the limits that bind
  // the best design (one kept with little room to spare).
  std::array<double, kLimitCount> slack{};
  std::optional<Limit> hardest;  // the limit broken most
  std::string_view reason;       // why infeasible: a verdict name or the hardest limit's failure

  // Every feasible design is better than every infeasible one.
  bool betterThan(const DesignScore& other) const {
    if (feasible != other.feasible) return feasible;
    if (!feasible) return violation < other.violation;
    return goalBetterThan(other);
  }
  // By the goal's value alone, feasible or not: of a design that lases.
  bool goalBetterThan(const DesignScore& other) const {
    return minimize ? value < other.value : value > other.value;
  }
};

DesignScore scoreDesign(const DesignResult& result, const PowerFigures& power,
                        const SampleFigures& samples, const Goal& goal,
                        const DesignConstraints& constraints);

}  // namespace hene
