/*
 * Turns the outcome of a search into text: summaries of several lines for a reader, and comma-led
 * cells that extend a CSV row. optimizeSummary assembles its paragraph from the smaller helpers
 * and stops early where a design has nothing further to tell. The functions share no state and
 * return plain strings. Each header function names its columns in the order its cell function
 * writes them, so the two must change together.
 */
#include "optimize/optimize_report.h"

#include "base/number_format.h"
#include "design/design_fit.h"
#include "design/design_values.h"
#include "design/result_csv.h"

namespace hene {

namespace {

// The fewest digits that read back the same: those of the float for a value
// stored in single precision (the dialogue's), else those of the double.
std::string figure(double value) {
  // A value stored as the float 0.1 arrives here as 0.10000000149011612. It survives the trip
  // through float unchanged, so it prints with the float's digits, as 0.1. NaN compares unequal to
  // itself and takes the double branch.
  return double(float(value)) == value ? shortest(float(value)) : shortest(value);
}

// The unit comes with its leading space, so callers append it straight after a number. A
// dimensionless value (unit "1") and an unknown key both give an empty string.
std::string unitOf(std::string_view key) {
  for (const DesignValue& value : designValues()) {
    if (value.key == key) return value.unit == "1" ? "" : " " + std::string(value.unit);
  }
  return "";
}

// "P 14.68 mW": the goal's quantity of a design.
std::string quantityText(Quantity quantity, double value) {
  const QuantityInfo& info = quantityInfo(quantity);
  return std::string(info.name) + " " + figure(value) +
         (info.unit == "1" ? "" : " " + std::string(info.unit));
}

// The figures of the model the search ranks by, then those of the other models
// the designs ran with.
std::string figuresLine(const OptimizeProblem& problem, const Evaluation& best) {
  // Utr and Pn are given for the ranking model alone; the lines of the other models read their
  // figures from the same result.
  const PowerFigures ranked = powerFigures(best.result, problem.model);
  std::string line = "  " + std::string(powerModelName(problem.model)) +
                     " model: " + modelFiguresText(best.result, problem.model) + "; Utr " +
                     figure(ranked.Utr) + " V, Pn " + figure(ranked.Pn) + " W\n";
  for (const PowerModel other : otherStudyModels(problem.model)) {
    line += "  " + std::string(powerModelName(other)) +
            " model: " + modelFiguresText(best.result, other) + "\n";
  }
  return line;
}

}  // namespace

// Writes every input, fixed ones too, so the line describes the whole design. It uses the digits
// of the double rather than figure(), which may shorten to a float's.
std::string inputOptions(const DesignInputs& inputs) {
  std::string text;
  for (int input = 0; input < kInputCount; ++input) {
    if (input) text += ' ';
    text += "--" + std::string(kInputNames[std::size_t(input)]) + ' ' + shortest(inputs[input]);
  }
  return text;
}

// The name doubles as the key that unitOf looks up; a name without a match is printed without a
// unit.
std::string boundText(const InputBox& box, const BoundHit& hit) {
  const InputRange& range = box.range(hit.input);
  const std::string_view name = kInputNames[std::size_t(hit.input)];
  return std::string(name) + " at its " + (hit.high ? "high" : "low") + " end (" +
         shortest(hit.high ? range.hi : range.lo) + unitOf(name) + ")";
}

std::string judgedHeader() { return ",feasible,failing,clearance,margin,P05,yield"; }

// The commas are written whether or not a cell has a value, so a row keeps its six columns. A
// feasible design with no hardest limit, clearance 5, no margin and no samples gives
// ",true,,5,,,".
std::string judgedCells(const Evaluation& evaluation) {
  // The doubles in full, as the fields of hene.optimize hold them.
  const DesignScore& score = evaluation.score;
  std::string cells = score.feasible ? ",true," : ",false,";
  if (score.hardest) cells += limitInfo(*score.hardest).name;
  cells += ",";
  appendShortest(cells, clearance(evaluation.result.inputs));
  cells += ",";
  if (const auto margin = stabilityMargin(evaluation.result)) appendShortest(cells, *margin);
  cells += ",";
  // With no samples drawn the cell stays empty, since a 0 would read as a measured power.
  if (evaluation.samples.samples) appendShortest(cells, evaluation.samples.P05);
  cells += ",";
  if (evaluation.samples.samples) appendShortest(cells, evaluation.samples.yield());
  return cells;
}

std::string agreementHeader() { return ",agreement,stop"; }

std::string_view searchStopName(SearchStop stop) {
  switch (stop) {
    case SearchStop::Converged:
      return "converged";
    case SearchStop::Budget:
      return "budget";
    case SearchStop::Time:
      return "time";
  }
  // Reached only by a value outside the enumeration; without a default case, a compiler can warn
  // when SearchStop gains a member.
  return "";
}

// Fills two columns, the agreement and the stop. The count covers the local searches of the
// rounds, not the polish runs.
std::string agreementCell(const OptimizeResult& result) {
  return "," + std::to_string(result.agreeing) + "/" + std::to_string(result.localSearches) + "," +
         std::string(searchStopName(result.stop));
}

std::string stopLine(const OptimizeResult& result) {
  const std::string agreeing =
      std::to_string(result.agreeing) + " of " + std::to_string(result.localSearches);
  switch (result.stop) {
    case SearchStop::Converged:
      // The percentage is fixed text, while the search compares by method.agreement; a change
      // there needs this wording changed too.
      return "converged: " + agreeing + " local searches agree within 0.1 %";
    case SearchStop::Budget:
      return "stopped by the budget: agreement " + agreeing +
             "; the best design may lie elsewhere; raise --max-evals";
    case SearchStop::Time:
      return "stopped by the time limit: agreement " + agreeing +
             "; the best design may lie elsewhere, and another run may give other bytes; raise "
             "--max-seconds";
  }
  return "";
}

std::string optimizeSummary(const OptimizeProblem& problem, const OptimizeResult& result) {
  const Evaluation& best = result.best;
  // The shared tail of both headlines. The number counts from 1 in the order evaluations were
  // merged, not the order the threads finished them.
  const std::string of = " at evaluation " + std::to_string(best.number) + " of " +
                         std::to_string(result.evaluations) + ": " +
                         inputOptions(best.result.inputs) + "\n";
  std::string text;
  if (!result.found) {
    text = "hene optimize: no design in the box is feasible; the nearest (" +
           std::string(best.score.reason) + ") was found" + of;
    // The violations are indexed by the limit's enumerator, so hardest must be set before it is
    // used as an index.
    if (best.score.hardest) {
      text += "  hardest to meet: " + std::string(limitInfo(*best.score.hardest).name) +
              " (broken by " + figure(best.score.violations[std::size_t(*best.score.hardest)]) +
              " of its scale; all limits together " + figure(best.score.violation) + ")\n";
    }
  } else {
    text = "hene optimize: best " + quantityText(problem.goal.quantity, best.score.value) + " (" +
           (best.power.single ? "TEM00" : "multimode") + ", N " + figure(best.power.N) + ")" + of;
  }
  // Without lasing there are no power figures to show, so the headline and any hardest limit are
  // the whole summary.
  if (!best.power.lases) return text;
  text += figuresLine(problem, best);
  const std::optional<double> margin = stabilityMargin(best.result);
  text += "  stability margin " + (margin ? figure(*margin) : std::string("none")) +
          ", clearance (Lr - L) " + figure(clearance(best.result.inputs)) + " cm\n";
  if (best.samples.samples) {
    text += "  tolerance samples: " + std::to_string(best.samples.samples) + ", P05 " +
            figure(best.samples.P05) + " mW, yield " + figure(best.samples.yield()) + "\n";
  }
  // The search fills the binding limits and counts agreement only for a feasible best, so an
  // infeasible one ends here.
  if (!result.found) return text;
  text += "  " + stopLine(result) + "\n";
  text += "  active bounds: ";
  if (result.activeBounds.empty()) text += "none";
  for (std::size_t i = 0; i < result.activeBounds.size(); ++i) {
    text += (i ? ", " : "") + boundText(problem.box, result.activeBounds[i]);
  }
  text += "; binding limits: ";
  if (result.binding.empty()) text += "none";
  for (std::size_t i = 0; i < result.binding.size(); ++i) {
    text += (i ? ", " : "") + std::string(limitInfo(result.binding[i]).name);
  }
  return text + "\n";
}

std::string frontSummary(const TradeOff& front, const Front& traced) {
  std::size_t feasible = 0;
  // found adds 0 or 1, so this counts the points whose own search met the limits.
  for (const FrontPoint& point : traced.points) feasible += point.result.found;
  if (traced.points.empty()) {
    return "hene optimize: no front: no design in the box is feasible as asked\n";
  }
  std::string text =
      "hene optimize: the front of P against " + std::string(tradeOffAxisName(front.axis)) + ": " +
      std::to_string(traced.points.size()) + " points, " + std::to_string(feasible) + " feasible";
  // Merged and dominated searches are mentioned only when there are some; otherwise the line ends
  // at the feasible count.
  if (traced.duplicates) {
    text += "; " + std::to_string(traced.duplicates) +
            " searches ended at a design already on it (merged)";
  }
  if (traced.dominated) {
    text += "; " + std::to_string(traced.dominated) +
            " dominated (another gives as much P for no more) left out";
  }
  return text + "\n";
}

}  // namespace hene
