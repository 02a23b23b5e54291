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

// The front's points, and what was left out of them.
struct Front {
  std::vector<FrontPoint> points;  // in the order of their bounds
  std::size_t duplicates = 0;      // searches that ended at a design already on the front
  std::size_t dominated = 0;       // feasible points another gave more P for no more cost
};

struct FrontCallbacks {
  // After each search, on the calling thread: searches done and of how many.
  std::function<void(std::uint64_t done, std::uint64_t of)> progress;
};

// The front: the two end searches (the most P as asked; the least Pn or Utr,
// or the most efficiency or yield, as asked) and then `points` searches for
// the most P, the bound stepped evenly between the ends. Each search has the
// problem's evaluations and threads. Points where nothing is feasible are
// kept (found is false); a design found twice is kept once, and a point
// another dominates (as much P or more at no more cost, one of them better)
// is left out, so the front holds only designs none beats on both.
Front traceFront(const OptimizeProblem& problem, const TradeOff& front,
                 const FrontCallbacks& callbacks = {});

}  // namespace hene
