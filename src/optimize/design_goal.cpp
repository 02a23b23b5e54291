/*
 * Scores a calculated design against the goal and the limits asked, so that an optimizer can rank
 * designs even when they break limits. judgeSample decides whether a single tolerance sample works
 * and yields; figures over such samples reach scoreDesign as SampleFigures. scoreDesign turns each
 * limit asked into a signed excess on that limit's own scale, adds up the positive ones and names
 * the largest. The two tables supply the words and failure texts, and the enum values serve as
 * indexes into them and into the score's arrays.
 */
#include "optimize/design_goal.h"

#include <algorithm>

#include "design/design_fit.h"
#include "design/design_run.h"

namespace hene {

namespace {

// quantityInfo indexes this table by the enum value, so the rows must stay in the order of
// Quantity. The two flags are `maximized` and `fromSamples`. A new quantity needs a row here and a
// case in quantityOf.
constexpr std::array<QuantityInfo, 9> kQuantities = {{
    {Quantity::P, "P", "mW", "output power", true, false},
    {Quantity::Efficiency, "efficiency", "1", "output over pump power", true, false},
    {Quantity::Pmin, "Pmin", "mW", "least power while the modes drift", true, false},
    {Quantity::P05, "P05", "mW", "5th percentile of P over the tolerance samples", true, true},
    {Quantity::Yield, "yield", "1", "share of the samples that lase as asked", true, true},
    {Quantity::L, "L", "cm", "tube length", false, false},
    {Quantity::Lr, "Lr", "cm", "resonator length", false, false},
    {Quantity::Pn, "Pn", "W", "pump power", false, false},
    {Quantity::Utr, "Utr", "V", "tube voltage", false, false},
}};

// The rows must follow the order of Limit, because limitInfo indexes by it. scoreDesign also walks
// this table, so the order settles which of two equally broken limits is named.
constexpr std::array<LimitInfo, kLimitCount> kLimits = {{
    {Limit::Lasing, "lasing", "does not lase"},
    {Limit::Regime, "regime", "not in the regime asked"},
    {Limit::Modes, "modes", "too many modes for --max-modes"},
    {Limit::Voltage, "Utr", "tube voltage over --max-voltage"},
    {Limit::Pump, "Pn", "pump power over --max-pump"},
    {Limit::Clearance, "clearance", "tube too long for its resonator (--min-clearance)"},
    {Limit::Margin, "margin", "stability margin below --min-margin"},
    {Limit::Power, "power", "power below --min-power"},
    {Limit::Efficiency, "efficiency", "efficiency below the front's bound"},
    {Limit::Yield, "yield", "yield below --min-yield"},
}};

// How early the calculation stopped: 10 for the last stage, more for earlier ones.
double refusalDistance(const DesignResult& result) {
  // The stages are tested in order and the first one not reached decides: a design with its
  // gParameters and fresnel but no loss00 gives 14, whatever comes after. At the power stage a
  // fault counts as one step further away than another refusal.
  const DesignReach& reach = result.reach;
  if (!reach.discharge) return 16;
  if (!reach.gParameters || !reach.fresnel) return 15;
  if (!reach.loss00) return 14;
  if (!reach.results) return 13;
  if (!reach.power) return result.verdict == DesignVerdict::Fault ? 12 : 11;
  return 10;
}

// The most one broken limit adds, so that a design that lases stays nearer
// than one that does not.
constexpr double kMostExcess = 50;
constexpr double kNoLasing = 100;
// The margin's own scale: the widest it can be.
constexpr double kMarginScale = 0.5;

// The figures come from three places: lengths from the design's inputs, P05 and yield from the
// samples, the rest from the power figures. Without samples the yield is 0.
double quantityOf(Quantity quantity, const DesignResult& result, const PowerFigures& power,
                  const SampleFigures& samples) {
  switch (quantity) {
    case Quantity::P:
      return power.P;
    case Quantity::Efficiency:
      return power.efficiency;
    case Quantity::Pmin:
      return power.Pmin;
    case Quantity::P05:
      return samples.P05;
    case Quantity::Yield:
      return samples.yield();
    case Quantity::L:
      return result.inputs.L;
    case Quantity::Lr:
      return result.inputs.Lr;
    case Quantity::Pn:
      return power.Pn;
    case Quantity::Utr:
      return power.Utr;
  }
  return 0;
}

// Any accepts both regimes. Otherwise the two truth values must agree: Multi with `single` false
// compares false with false and passes.
bool inRegime(RegimeWanted wanted, bool single) {
  return wanted == RegimeWanted::Any || (wanted == RegimeWanted::Single) == single;
}

}  // namespace

std::span<const QuantityInfo> quantities() { return kQuantities; }
const QuantityInfo& quantityInfo(Quantity quantity) { return kQuantities[std::size_t(quantity)]; }
std::span<const LimitInfo> limits() { return kLimits; }
const LimitInfo& limitInfo(Limit limit) { return kLimits[std::size_t(limit)]; }

// The name must also fit the direction: "P" is found for maximising, but with `maximized` false it
// gives nothing, just like an unknown word.
std::optional<Quantity> quantityNamed(std::string_view name, bool maximized) {
  for (const QuantityInfo& info : kQuantities) {
    if (info.name == name && info.maximized == maximized) return info.quantity;
  }
  return std::nullopt;
}

std::optional<RegimeWanted> regimeWantedNamed(std::string_view name) {
  if (name == "any") return RegimeWanted::Any;
  if (name == "single") return RegimeWanted::Single;
  if (name == "multi") return RegimeWanted::Multi;
  return std::nullopt;
}

std::string_view regimeWantedName(RegimeWanted regime) {
  switch (regime) {
    case RegimeWanted::Single:
      return "single";
    case RegimeWanted::Multi:
      return "multi";
    case RegimeWanted::Any:
      break;
  }
  return "any";
}

bool isSingleMode(const DesignResult& result) { return !isMultimode(result.state); }

// Only lasing, regime and clearance decide whether a sample works; the other limits are not looked
// at here. A sample that fails keeps P at 0 and does not yield. With minPower 2, a P of 1.9 works
// without yielding and a P of 2 yields; with no minPower, every working sample yields.
SampleVerdict judgeSample(const DesignResult& sample, const PowerFigures& power,
                          const DesignConstraints& constraints) {
  SampleVerdict verdict;
  verdict.works = power.lases && inRegime(constraints.regime, power.single) &&
                  clearance(sample.inputs) >= constraints.minClearance;
  if (!verdict.works) return verdict;
  verdict.P = power.P;
  verdict.yields = !constraints.minPower || power.P >= *constraints.minPower;
  return verdict;
}

DesignScore scoreDesign(const DesignResult& result, const PowerFigures& power,
                        const SampleFigures& samples, const Goal& goal,
                        const DesignConstraints& constraints) {
  DesignScore score;
  score.minimize = goal.minimize();
  score.slack.fill(-1);
  // Stores the signed excess as slack, uncapped, and only a positive one as a violation, capped at
  // kMostExcess. A design exactly on its limit has excess 0 and keeps it.
  auto judge = [&](Limit limit, double excess) {
    score.slack[std::size_t(limit)] = excess;
    if (excess > 0) score.violations[std::size_t(limit)] = std::min(excess, kMostExcess);
  };
  // Relative excess: 5 modes against a limit of 4 give 0.25. The tiny floor prevents a division by
  // zero when the limit is 0.
  auto over = [](double value, double limit) { return (value - limit) / std::max(limit, 1e-30); };
  // Clearance and margin are judged before the lasing test, so they count for a design that does
  // not lase as well. A clearance of 1 where 2 is asked, on a scale of 10, gives 0.1.
  judge(Limit::Clearance, (constraints.minClearance - clearance(result.inputs)) /
                              std::max(constraints.lengthScale, 1e-30));
  // A result without a margin leaves this limit unjudged, with its slack at -1.
  const std::optional<double> margin = stabilityMargin(result);
  if (margin && constraints.minMargin > 0) {
    judge(Limit::Margin, (constraints.minMargin - *margin) / kMarginScale);
  }
  if (!power.lases) {
    // A design stopped for want of loss00 gets 100 + 14 = 114 here. This value bypasses judge,
    // whose cap would cut it to 50.
    score.violations[std::size_t(Limit::Lasing)] = kNoLasing + refusalDistance(result);
    score.slack[std::size_t(Limit::Lasing)] = 1;
  } else {
    if (constraints.regime != RegimeWanted::Any) {
      // A regime is either met or not, so there is no distance to measure and the excess is simply
      // -1 or 1.
      judge(Limit::Regime, inRegime(constraints.regime, power.single) ? -1 : 1);
    }
    if (constraints.maxModes) judge(Limit::Modes, over(power.N, *constraints.maxModes));
    if (constraints.maxVoltage) judge(Limit::Voltage, over(power.Utr, *constraints.maxVoltage));
    if (constraints.maxPump) judge(Limit::Pump, over(power.Pn, *constraints.maxPump));
    // For a lower limit the sign is turned round: a power of 3 against a minimum of 4 gives over =
    // -0.25, hence an excess of 0.25.
    if (constraints.minPower) judge(Limit::Power, -over(power.P, *constraints.minPower));
    if (constraints.minEfficiency) {
      judge(Limit::Efficiency, -over(power.efficiency, *constraints.minEfficiency));
    }
    if (constraints.minYield) {
      judge(Limit::Yield, -over(samples.yield(), *constraints.minYield));
    }
    score.value = quantityOf(goal.quantity, result, power, samples);
  }
  for (const LimitInfo& info : kLimits) {
    const double excess = score.violations[std::size_t(info.limit)];
    score.violation += excess;
    // The strict comparison keeps the earlier row on a tie: a regime and a yield both broken by 1
    // report the regime.
    if (excess > 0 && (!score.hardest || excess > score.violations[std::size_t(*score.hardest)])) {
      score.hardest = info.limit;
    }
  }
  // Violations are stored only when positive, so they cannot cancel out and a sum of 0 means that
  // none was recorded. Past the return below, `hardest` is therefore set and can be dereferenced.
  score.feasible = score.violation == 0;
  if (score.feasible) return score;
  // The verdict's name explains a design that does not lase better than the general text, but an
  // accepted design has no refusal to name and falls back on the limit's failure.
  score.reason = *score.hardest == Limit::Lasing && result.verdict != DesignVerdict::Accepted
                     ? verdictName(result.verdict)
                     : limitInfo(*score.hardest).failure;
  return score;
}

}  // namespace hene
