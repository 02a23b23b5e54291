#include "optimize/design_goal.h"

#include <algorithm>

#include "design/design_run.h"

namespace hene {

std::optional<Objective> objectiveNamed(std::string_view name) {
  if (name == "P") return Objective::Power;
  if (name == "efficiency") return Objective::Efficiency;
  return std::nullopt;
}

std::optional<RegimeWanted> regimeNamed(std::string_view name) {
  if (name == "any") return RegimeWanted::Any;
  if (name == "single") return RegimeWanted::Single;
  if (name == "multi") return RegimeWanted::Multi;
  return std::nullopt;
}

std::string_view objectiveName(Objective objective) {
  return objective == Objective::Power ? "P" : "efficiency";
}

std::string_view regimeName(RegimeWanted regime) {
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

namespace {

// How early the calculation stopped: 10 for the last stage, more for earlier ones.
double refusalDistance(const DesignResult& result) {
  const DesignReach& reach = result.reach;
  if (!reach.discharge) return 16;
  if (!reach.gParameters || !reach.fresnel) return 15;
  if (!reach.loss00) return 14;
  if (!reach.results) return 13;
  if (!reach.power) return result.verdict == DesignVerdict::Fault ? 12 : 11;
  return 10;
}

}  // namespace

DesignScore scoreDesign(const DesignResult& result, Objective objective,
                        const DesignConstraints& constraints) {
  DesignScore score;
  if (result.verdict != DesignVerdict::Accepted || !result.reach.electrics) {
    score.infeasibility = refusalDistance(result);
    score.reason = verdictName(result.verdict);
    return score;
  }
  const DesignState& s = result.state;
  // Each broken constraint adds 1 and its relative excess (at most 1 more).
  double broken = 0;
  auto exceed = [&](double value, double limit, std::string_view name) {
    if (value <= limit) return;
    broken += 1 + std::min(1.0, (value - limit) / std::max(limit, 1e-30));
    if (score.reason.empty()) score.reason = name;
  };
  if (constraints.regime == RegimeWanted::Single && !isSingleMode(result)) {
    broken += 1;
    score.reason = "not single-mode";
  }
  if (constraints.regime == RegimeWanted::Multi && isSingleMode(result)) {
    broken += 1;
    score.reason = "not multimode";
  }
  if (constraints.maxModes) exceed(s.N, *constraints.maxModes, "too many modes for --max-modes");
  if (constraints.maxVoltage)
    exceed(s.Utr, *constraints.maxVoltage, "tube voltage over --max-voltage");
  if (constraints.maxPump) exceed(s.Pn, *constraints.maxPump, "pump power over --max-pump");
  if (broken > 0) {
    score.infeasibility = std::min(broken, 9.0);
    return score;
  }
  score.feasible = true;
  score.value = objective == Objective::Power ? s.P : s.efficiency;
  return score;
}

}  // namespace hene
