#include "optimize/trade_off.h"

#include <algorithm>

namespace hene {

namespace {

struct AxisInfo {
  TradeOffAxis axis;
  std::string_view name, unit;
  Quantity end;  // the quantity the cheap end of the front seeks
};

constexpr AxisInfo kAxes[] = {
    {TradeOffAxis::Pn, "Pn", "W", Quantity::Pn},
    {TradeOffAxis::Utr, "Utr", "V", Quantity::Utr},
    {TradeOffAxis::Efficiency, "efficiency", "1", Quantity::Efficiency},
    {TradeOffAxis::Yield, "yield", "1", Quantity::Yield},
};

const AxisInfo& axisInfo(TradeOffAxis axis) { return kAxes[std::size_t(axis)]; }

// The problem with the axis held to `bound`, kept within the user's own limit.
OptimizeProblem bounded(const OptimizeProblem& problem, TradeOffAxis axis, double bound) {
  OptimizeProblem at = problem;
  at.goal.quantity = Quantity::P;
  DesignConstraints& c = at.constraints;
  switch (axis) {
    case TradeOffAxis::Pn:
      c.maxPump = c.maxPump ? std::min(*c.maxPump, bound) : bound;
      break;
    case TradeOffAxis::Utr:
      c.maxVoltage = c.maxVoltage ? std::min(*c.maxVoltage, bound) : bound;
      break;
    case TradeOffAxis::Efficiency:
      c.minEfficiency = bound;
      break;
    case TradeOffAxis::Yield:
      c.minYield = c.minYield ? std::max(*c.minYield, bound) : bound;
      break;
  }
  return at;
}

// True when the axis is a cost (less is better), not a benefit.
bool isCost(TradeOffAxis axis) { return axis == TradeOffAxis::Pn || axis == TradeOffAxis::Utr; }

bool sameInputs(const DesignInputs& a, const DesignInputs& b) {
  for (int input = 0; input < kInputCount; ++input) {
    if (a[input] != b[input]) return false;
  }
  return true;
}

// `a` gives at least the P of `b` at no more cost, and is better in one.
bool dominates(TradeOffAxis axis, const Evaluation& a, const Evaluation& b) {
  const double ca = tradeOffValue(axis, a), cb = tradeOffValue(axis, b);
  const bool noWorse = isCost(axis) ? ca <= cb : ca >= cb;
  const bool better = isCost(axis) ? ca < cb : ca > cb;
  return a.power.P >= b.power.P && noWorse && (better || a.power.P > b.power.P);
}

// Merges the searches that ended at one design and leaves out the dominated.
Front prunedFront(TradeOffAxis axis, std::vector<FrontPoint> points) {
  Front front;
  std::vector<FrontPoint> unique;
  for (FrontPoint& point : points) {
    const bool seen =
        point.result.found && std::any_of(unique.begin(), unique.end(), [&](const FrontPoint& p) {
          return p.result.found &&
                 sameInputs(p.result.best.result.inputs, point.result.best.result.inputs);
        });
    if (seen) {
      ++front.duplicates;
    } else {
      unique.push_back(std::move(point));
    }
  }
  for (std::size_t k = 0; k < unique.size(); ++k) {
    const FrontPoint& point = unique[k];
    const bool beaten =
        point.result.found && std::any_of(unique.begin(), unique.end(), [&](const FrontPoint& p) {
          return p.result.found && dominates(axis, p.result.best, point.result.best);
        });
    if (beaten) {
      ++front.dominated;
    } else {
      front.points.push_back(point);
    }
  }
  return front;
}

}  // namespace

std::optional<TradeOffAxis> tradeOffAxisNamed(std::string_view name) {
  for (const AxisInfo& info : kAxes) {
    if (info.name == name) return info.axis;
  }
  return std::nullopt;
}

std::string_view tradeOffAxisName(TradeOffAxis axis) { return axisInfo(axis).name; }
std::string_view tradeOffAxisUnit(TradeOffAxis axis) { return axisInfo(axis).unit; }

double tradeOffValue(TradeOffAxis axis, const Evaluation& evaluation) {
  switch (axis) {
    case TradeOffAxis::Pn:
      return evaluation.power.Pn;
    case TradeOffAxis::Utr:
      return evaluation.power.Utr;
    case TradeOffAxis::Efficiency:
      return evaluation.power.efficiency;
    case TradeOffAxis::Yield:
      return evaluation.samples.yield();
  }
  return 0;
}

Front traceFront(const OptimizeProblem& problem, const TradeOff& front,
                 const FrontCallbacks& callbacks) {
  const AxisInfo& info = axisInfo(front.axis);
  const std::uint64_t searches = front.points + 2;
  std::uint64_t done = 0;
  auto step = [&] {
    ++done;
    if (callbacks.progress) callbacks.progress(done, searches);
  };
  OptimizeProblem mostPower = problem;
  mostPower.goal.quantity = Quantity::P;
  const OptimizeResult powerful = optimizeDesign(mostPower);
  step();
  OptimizeProblem cheapest = mostPower;
  cheapest.goal.quantity = info.end;
  const OptimizeResult cheap = optimizeDesign(cheapest);
  step();

  std::vector<FrontPoint> points;
  if (!powerful.found || !cheap.found) {
    for (std::uint64_t k = 0; k < front.points; ++k) step();
    return {};
  }
  // From the cheap end (the loosest bound that still lets P grow is the
  // powerful design's own) to the powerful one.
  const double from = tradeOffValue(front.axis, cheap.best);
  double to = tradeOffValue(front.axis, powerful.best);
  if (front.axis == TradeOffAxis::Yield) {
    // The search for P drew no samples: the powerful design's yield is judged apart.
    OptimizeProblem judged = mostPower;
    judged.goal.quantity = Quantity::Yield;
    to = judgeDesign(judged, powerful.best.result.inputs).samples.yield();
  }
  // A search that misses a design already known to meet its bound (the
  // ends', or the point before) takes that one: the front never dips below
  // what is known.
  std::vector<DesignInputs> known = {cheap.best.result.inputs, powerful.best.result.inputs};
  for (std::uint64_t k = 0; k < front.points; ++k) {
    const double share = double(k) / double(front.points - 1);
    const double bound = from + share * (to - from);
    const OptimizeProblem at = bounded(mostPower, front.axis, bound);
    FrontPoint point{bound, optimizeDesign(at)};
    for (const DesignInputs& inputs : known) {
      Evaluation again = judgeDesign(at, inputs);
      if (again.score.betterThan(point.result.best.score)) {
        again.number = 0;
        point.result.best = again;
        point.result.found = again.score.feasible;
      }
    }
    if (point.result.found) known.push_back(point.result.best.result.inputs);
    points.push_back(std::move(point));
    step();
  }
  return prunedFront(front.axis, std::move(points));
}

}  // namespace hene
