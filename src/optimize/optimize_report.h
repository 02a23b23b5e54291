#pragma once
// What `hene optimize` tells of its result, apart from the command line: the
// summary lines, the cells it adds to a design's row, the names of bounds
// and limits. hene.optimize reports the same figures as fields.

#include <string>
#include <string_view>

#include "optimize/optimizer.h"
#include "optimize/trade_off.h"

namespace hene {

// The inputs as options a user can type again (to hene sweep, say).
std::string inputOptions(const DesignInputs& inputs);

// "Lr at its high end (100 cm)".
std::string boundText(const InputBox& box, const BoundHit& hit);

// The summary of one search, lines ending in newlines.
std::string optimizeSummary(const OptimizeProblem& problem, const OptimizeResult& result);

// The cells after a design's columns: ",feasible,failing,clearance,margin,P05,yield"
// (the sample figures empty when none were drawn).
std::string judgedHeader();
std::string judgedCells(const Evaluation& evaluation);
// The best design's further cells: ",agreement,stop" ("7/8,converged").
std::string agreementHeader();
std::string agreementCell(const OptimizeResult& result);

// "converged", "budget" or "time", the stop cell and field.
std::string_view searchStopName(SearchStop stop);

// The front's summary.
std::string frontSummary(const TradeOff& front, const Front& traced);

}  // namespace hene
