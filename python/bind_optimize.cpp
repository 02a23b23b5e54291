// hene.optimize and hene.front: the problems of `hene optimize`, made from the
// same texts, run without the GIL.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "base/input_error.h"
#include "bindings.h"
#include "design/design_fit.h"
#include "docstrings.h"
#include "keyword_arguments.h"
#include "optimize/optimize_options.h"
#include "optimize/optimize_report.h"
#include "optimize/optimizer.h"
#include "optimize/trade_off.h"
#include "python_support.h"

namespace hene::python {

namespace {

// An input of the optimisation: a value (held), a text "LO:HI" or a pair (lo, hi).
std::optional<std::string> boxText(const py::object& value, int input) {
  // No text at all, rather than an empty one, tells the plan that this input was not given.
  if (value.is_none()) return std::nullopt;
  // This must come before the sequence test: bytes are a sequence of integers in Python, so b"12"
  // would otherwise pass as the pair (49, 50).
  refuseBytes(value, std::string(kInputNames[std::size_t(input)]));
  // A str is a sequence as well and has to be kept out, or the text "20" would be split into the
  // pair "2" and "0".
  if (!py::isinstance<py::str>(value) && py::isinstance<py::sequence>(value)) {
    const py::sequence pair = value.cast<py::sequence>();
    if (pair.size() != 2) {
      throw py::value_error(std::string(kInputNames[std::size_t(input)]) +
                            ": a box is a pair (lo, hi)");
    }
    // A pair becomes the same text a user could have typed, (20, 30) giving "20:30", so one reader
    // of boxes serves both forms.
    return inputText(pair[0], input, false) + ":" + inputText(pair[1], input, false);
  }
  return inputText(value, input, false);
}

// Adds the optimiser's own keys to those of a plain design. What does not apply is set to None
// instead of being left out, because front() takes its column names from the first dict and looks
// them up in all the others.
py::dict evaluationDict(const Evaluation& evaluation) {
  py::dict dict = resultDict(evaluation.result);
  const DesignScore& score = evaluation.score;
  dict["evaluation"] = evaluation.number;
  dict["feasible"] = score.feasible;
  // An infeasible design has no score to compare, so it shows None; its violation is still given.
  dict["score"] = floatOrNone(score.feasible, score.value);
  dict["violation"] = score.violation;
  // Both branches are cast to py::object because the conditional operator needs one common type.
  dict["failing"] = score.hardest ? py::object(py::str(std::string(limitInfo(*score.hardest).name)))
                                  : py::object(py::none());
  dict["why"] = score.reason.empty() ? py::object(py::none())
                                     : py::object(py::str(std::string(score.reason)));
  dict["clearance"] = clearance(evaluation.result.inputs);
  // The 0 only fills the argument when there is no margin; the flag beside it makes the entry
  // None.
  const std::optional<double> margin = stabilityMargin(evaluation.result);
  dict["margin"] = floatOrNone(bool(margin), margin.value_or(0));
  // Without samples P05 and yield are None, which keeps "not sampled" apart from a true zero.
  const bool sampled = evaluation.samples.samples > 0;
  dict["P05"] = floatOrNone(sampled, evaluation.samples.P05);
  dict["yield"] = floatOrNone(sampled, evaluation.samples.yield());
  return dict;
}

// Shared by optimize() and front(). Both call finish() only after it, when the keywords of the
// inputs and of the option table have been taken.
OptimizePlan optimizePlan(Arguments& arguments) {
  OptimizeOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    options.inputs[std::size_t(input)] =
        boxText(arguments.take(std::string(kInputNames[std::size_t(input)])), input);
  }
  takeStudyOptions(arguments, optimizeOptionTable(), options);
  try {
    return makeOptimizePlan(options);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
}

py::dict resultFields(const OptimizePlan& plan, const OptimizeResult& result) {
  py::dict out;
  out["found"] = result.found;
  // Filled in even when found is false, so a caller has to look at found before using the design.
  out["best"] = evaluationDict(result.best);
  out["evaluations"] = result.evaluations;
  out["localSearches"] = result.localSearches;
  out["agreeing"] = result.agreeing;
  out["stop"] = std::string(searchStopName(result.stop));
  py::list bounds;
  for (const BoundHit& hit : result.activeBounds) {
    py::dict bound;
    bound["input"] = std::string(kInputNames[std::size_t(hit.input)]);
    bound["end"] = hit.high ? "high" : "low";
    // The value comes from the box of the plan, not from the design: a hit at the high end of
    // 20:30 is reported as 30.
    bound["value"] = double(hit.high ? plan.problem.box.range(hit.input).hi
                                     : plan.problem.box.range(hit.input).lo);
    bounds.append(bound);
  }
  out["activeBounds"] = bounds;
  py::list binding;
  for (const Limit limit : result.binding) binding.append(std::string(limitInfo(limit).name));
  out["binding"] = binding;
  return out;
}

py::dict optimize(const py::kwargs& given) {
  Arguments arguments(given);
  const bool trace = arguments.flag("trace");
  const OptimizePlan plan = optimizePlan(arguments);
  arguments.finish("optimize");
  // Both functions read the same option table, so a front can be asked for here too. It is refused
  // before any work is done, and front() makes the opposite check.
  if (plan.front) throw py::value_error("front: use hene.front for the front");
  std::vector<Evaluation> evaluations;
  OptimizeCallbacks callbacks;
  // Called while the GIL is released, so it may only store C++ copies; the Python dicts are made
  // after the run. Without trace the callback stays unset and no evaluation is kept.
  if (trace) callbacks.evaluated = [&](const Evaluation& e) { evaluations.push_back(e); };
  // Python cannot act on an interrupt while the C++ code runs, so each progress call looks for one
  // and ends the search by throwing.
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  const OptimizeResult result = withoutGil([&] { return optimizeDesign(plan.problem, callbacks); });
  py::dict out = resultFields(plan, result);
  if (trace) {
    py::list list;
    for (const Evaluation& evaluation : evaluations) list.append(evaluationDict(evaluation));
    out["trace"] = list;
  }
  return out;
}

// The front as columns: "point", "bound", "found", "evaluations" and every key
// of the points' best designs.
py::dict front(const py::kwargs& given) {
  Arguments arguments(given);
  const OptimizePlan plan = optimizePlan(arguments);
  arguments.finish("front");
  if (!plan.front) throw py::value_error("front: give the quantity, Pn, Utr, efficiency or yield");
  FrontCallbacks callbacks;
  callbacks.progress = [](std::uint64_t, std::uint64_t) { throwIfInterrupted(); };
  const Front traced = withoutGil([&] { return traceFront(plan.problem, *plan.front, callbacks); });
  const std::vector<FrontPoint>& points = traced.points;
  py::dict columns;
  columns["axis"] = std::string(tradeOffAxisName(plan.front->axis));
  py::list number, bound, found, evaluations;
  std::vector<py::dict> rows;
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Points are numbered from 1.
    number.append(k + 1);
    bound.append(points[k].bound);
    found.append(points[k].result.found);
    evaluations.append(points[k].result.evaluations);
    rows.push_back(evaluationDict(points[k].result.best));
  }
  columns["point"] = number;
  columns["bound"] = bound;
  columns["found"] = found;
  columns["evaluations"] = evaluations;
  // These two belong to the front as a whole and have no entry per point.
  columns["duplicates"] = traced.duplicates;
  columns["dominated"] = traced.dominated;
  if (!rows.empty()) {
    // Turns the rows into columns: with three points, each key of a design gets a list of three
    // values in the order of the points. An empty front has no first row to take keys from, so it
    // keeps only the columns set above.
    for (const auto& [key, unused] : rows.front()) {
      py::list column;
      for (const py::dict& row : rows) column.append(row[key]);
      columns[key] = column;
    }
  }
  return columns;
}

}  // namespace

void bindOptimize(py::module_& module) {
  module.def("optimize", &optimize, kOptimizeDoc);
  module.def("front", &front, kFrontDoc);
  // Made from the table that optimizePlan reads, so an option added there appears in this list
  // too.
  module.attr("optimize_keywords") = keywordsOf(optimizeOptionTable());
}

}  // namespace hene::python
