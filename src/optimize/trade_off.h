#pragma once
// The front of the most power against what it costs: a series of searches,
// each for the most P with the other quantity held to a bound (an
// ε-constraint series), spread evenly from the bound the design of least
// cost meets to the one the most powerful design needs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "optimize/optimizer.h"

namespace hene {

enum class TradeOffAxis { Pn, Utr, Efficiency, Yield };

std::optional<TradeOffAxis> tradeOffAxisNamed(std::string_view name);
std::string_view tradeOffAxisName(TradeOffAxis axis);
// The unit of the axis: "W", "V", "1".
std::string_view tradeOffAxisUnit(TradeOffAxis axis);

struct TradeOff {
  TradeOffAxis axis = TradeOffAxis::Pn;
  std::uint64_t points = 12;
};

// The axis's quantity of a design.
double tradeOffValue(TradeOffAxis axis, const Evaluation& evaluation);

struct FrontPoint {
  double bound = 0;  // the axis's bound of this search
  OptimizeResult result;
};

struct FrontCallbacks {
  // After each search, on the calling thread: searches done and of how many.
  std::function<void(std::uint64_t done, std::uint64_t of)> progress;
};

// The front: the two end searches (the most P as asked; the least Pn or Utr,
// or the most efficiency or yield, as asked) and then `points` searches for
// the most P, the bound stepped evenly between the ends. Each search has the
// problem's evaluations and threads. Points where nothing is feasible are
// kept (found is false).
std::vector<FrontPoint> traceFront(const OptimizeProblem& problem, const TradeOff& front,
                                   const FrontCallbacks& callbacks = {});

}  // namespace hene
