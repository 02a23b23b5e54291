#pragma once
// What an optimisation asks of a design: the quantity to maximise and the
// constraints it must meet. A design that the program rejects, that does not
// lase, that faults or that breaks a constraint is infeasible: it never counts
// as a design of zero power.

#include <optional>
#include <string>
#include <string_view>

namespace hene {

struct DesignResult;

enum class Objective { Power, Efficiency };
enum class RegimeWanted { Any, Single, Multi };

struct DesignConstraints {
  RegimeWanted regime = RegimeWanted::Any;
  std::optional<int> maxModes;       // longitudinal modes N
  std::optional<double> maxVoltage;  // V, tube voltage Utr
  std::optional<double> maxPump;     // W, pump power Pn
};

// From the option words; empty for an unknown word.
std::optional<Objective> objectiveNamed(std::string_view name);
std::optional<RegimeWanted> regimeWantedNamed(std::string_view name);
std::string_view objectiveName(Objective objective);
// "single", "multi" or "any", the words of --regime.
std::string_view regimeWantedName(RegimeWanted regime);

// True when the design lased in the single-mode (TEM00 only) regime; only
// meaningful for a design that reached the power stage's results.
bool isSingleMode(const DesignResult& result);

struct DesignScore {
  bool feasible = false;
  double value = 0;  // the objective, for a feasible design
  // For an infeasible one: how far from feasible, > 0. A design that broke a
  // constraint only is nearer (below 10) than one the calculation refused
  // (10 and above, higher the earlier it stopped), so that a search keeps
  // its way towards designs that work.
  double infeasibility = 0;
  std::string_view reason;  // why infeasible: a verdict name or the broken constraint

  // Every feasible design is better than every infeasible one.
  bool betterThan(const DesignScore& other) const {
    if (feasible != other.feasible) return feasible;
    return feasible ? value > other.value : infeasibility < other.infeasibility;
  }
};

DesignScore scoreDesign(const DesignResult& result, Objective objective,
                        const DesignConstraints& constraints);

}  // namespace hene
