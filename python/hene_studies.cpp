// hene.optimize, hene.front and hene.tolerance: the problems of `hene
// optimize` and `hene tolerance`, made from the same texts, run without the GIL.

#include "hene_studies.h"

#include <pybind11/pybind11.h>

#include <cstring>
#include <map>
#include <optional>

#include "base/input_error.h"
#include "batch/design_list.h"
#include "batch/sweep_runner.h"
#include "design/design_fit.h"
#include "design/design_run.h"
#include "docstrings.h"
#include "optimize/optimize_options.h"
#include "optimize/optimize_report.h"
#include "optimize/optimizer.h"
#include "optimize/trade_off.h"
#include "python_support.h"
#include "tolerance/tolerance_options.h"
#include "tolerance/tolerance_study.h"

namespace hene::python {

namespace {

// A value for an option given as a number or a text; None: not given.
std::optional<std::string> optionText(const py::object& value, const std::string& name) {
  // None leaves the option unset, so passing None and leaving the keyword out come to the same
  // thing, and the default is chosen where the plan or problem is made.
  if (value.is_none()) return std::nullopt;
  refuseBytes(value, name);
  // A Python bool is also an int, and its text would be "True" or "False"; it is refused here
  // under the option's own name before it can reach the parser as a strange number.
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(name + ": a number or a text, not " + std::string(py::str(value)));
  }
  // Numbers go on as their Python text, so 0.1 becomes "0.1" and is read by the same parser as a
  // text given by the caller.
  return std::string(py::str(value));
}

// An input of the optimisation: a value (held), a text "LO:HI" or a pair (lo, hi).
std::optional<std::string> boxText(const py::object& value, int input) {
  if (value.is_none()) return std::nullopt;
  refuseBytes(value, std::string(kInputNames[std::size_t(input)]));
  // A str is a sequence too and has to be kept out of this branch: the text "12" would otherwise
  // pass as a pair of two characters and become the box "1:2".
  if (!py::isinstance<py::str>(value) && py::isinstance<py::sequence>(value)) {
    const py::sequence pair = value.cast<py::sequence>();
    if (pair.size() != 2) {
      throw py::value_error(std::string(kInputNames[std::size_t(input)]) +
                            ": a box is a pair (lo, hi)");
    }
    // The pair is joined into the "LO:HI" form, so (1, 2.5) and "1:2.5" are read by one parser,
    // which also judges the order of the ends.
    return inputText(pair[0], input, false) + ":" + inputText(pair[1], input, false);
  }
  return inputText(value, input, false);
}

// The keyword arguments, each taken once by name; any left over is a mistake.
class Arguments {
 public:
  // The map holds borrowed handles, not references of its own, so the kwargs must outlive this
  // object; the callers keep both within one call.
  explicit Arguments(const py::kwargs& given) {
    for (const auto& [key, value] : given) values_[py::cast<std::string>(key)] = value;
  }
  // Removes the entry it returns, which is how finish can tell an unknown keyword from a known
  // one. A second take of the same name gives None, as for a keyword that was not given.
  py::object take(const std::string& name) {
    const auto it = values_.find(name);
    if (it == values_.end()) return py::none();
    // Takes a reference of its own, so the value stays alive in the caller's hands after the map
    // entry is gone.
    py::object value = py::reinterpret_borrow<py::object>(it->second);
    values_.erase(it);
    return value;
  }
  std::optional<std::string> text(const std::string& name) { return optionText(take(name), name); }
  // A flag that is missing or None counts as false; other values go through pybind11's conversion
  // to bool, which throws if it cannot convert them.
  bool flag(const std::string& name) {
    const py::object value = take(name);
    return !value.is_none() && value.cast<bool>();
  }
  // Call it after every known keyword has been taken, or a valid one would be reported as
  // unexpected. The map is sorted, so with several left over the error names the first in
  // alphabetical order, not in the order of the call.
  void finish(const char* function) const {
    if (values_.empty()) return;
    throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                         values_.begin()->first + "'");
  }

 private:
  std::map<std::string, py::handle> values_;
};

// Reads tol_ followed by each input's name, such as tol_D, into the slot of that input. The
// optimisation and the tolerance study share it, so both accept the same spelling.
void takeTolerances(Arguments& arguments,
                    std::array<std::optional<std::string>, kInputCount>& tolerances) {
  for (int input = 0; input < kInputCount; ++input) {
    tolerances[std::size_t(input)] =
        arguments.text("tol_" + std::string(kInputNames[std::size_t(input)]));
  }
}

// Both branches are wrapped as py::object because the conditional operator needs one common type
// for a float and None.
py::object numberOrNone(bool known, double value) {
  return known ? py::object(py::float_(value)) : py::object(py::none());
}

// Adds the search's view of a design to the dict of its values. Its keys are set in every case,
// with None for an unknown value, because front builds its columns from the first row's keys and
// looks each of them up in all the rows.
py::dict evaluationDict(const Evaluation& evaluation) {
  py::dict dict = resultDict(evaluation.result);
  const DesignScore& score = evaluation.score;
  dict["evaluation"] = evaluation.number;
  dict["feasible"] = score.feasible;
  // An infeasible design gets None for its score, so that its value cannot be ranked by mistake
  // against feasible ones; "violation" is given either way.
  dict["score"] = numberOrNone(score.feasible, score.value);
  dict["violation"] = score.violation;
  dict["failing"] = score.hardest ? py::object(py::str(std::string(limitInfo(*score.hardest).name)))
                                  : py::object(py::none());
  dict["why"] = score.reason.empty() ? py::object(py::none())
                                     : py::object(py::str(std::string(score.reason)));
  dict["clearance"] = clearance(evaluation.result.inputs);
  const std::optional<double> margin = stabilityMargin(evaluation.result);
  // The 0 from value_or is a filler that never reaches Python: without a margin numberOrNone gives
  // None.
  dict["margin"] = numberOrNone(bool(margin), margin.value_or(0));
  // P05 and yield come from drawn samples, so with a count of 0 both are None and not a misleading
  // number.
  const bool sampled = evaluation.samples.samples > 0;
  dict["P05"] = numberOrNone(sampled, evaluation.samples.P05);
  dict["yield"] = numberOrNone(sampled, evaluation.samples.yield());
  return dict;
}

// Moves each known keyword into the option texts and leaves the rest in `arguments` for the
// caller's finish. Since the plan is made before finish runs, a bad value is reported ahead of an
// unknown keyword.
OptimizePlan optimizePlan(Arguments& arguments, const char* function) {
  OptimizeOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    options.inputs[std::size_t(input)] =
        boxText(arguments.take(std::string(kInputNames[std::size_t(input)])), input);
  }
  options.maximize = arguments.text("maximize");
  options.minimize = arguments.text("minimize");
  options.regime = arguments.text("regime");
  options.maxModes = arguments.text("max_modes");
  options.maxVoltage = arguments.text("max_voltage");
  options.maxPump = arguments.text("max_pump");
  options.minPower = arguments.text("min_power");
  options.minClearance = arguments.text("min_clearance");
  options.minMargin = arguments.text("min_margin");
  options.minYield = arguments.text("min_yield");
  takeTolerances(arguments, options.tolerances);
  options.samples = arguments.text("samples");
  options.normal = arguments.flag("normal");
  options.front = arguments.text("front");
  options.frontPoints = arguments.text("front_points");
  options.maxEvals = arguments.text("max_evals");
  options.maxSeconds = arguments.text("max_seconds");
  options.model = arguments.text("model");
  options.seed = arguments.text("seed");
  options.jobs = arguments.text("jobs");
  try {
    // Parsing and checking happen here on the texts; an InputError is put into Python's words and
    // raised as ValueError.
    return makeOptimizePlan(options);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
  (void)function;
}

py::dict resultFields(const OptimizePlan& plan, const OptimizeResult& result) {
  py::dict out;
  out["found"] = result.found;
  out["best"] = evaluationDict(result.best);
  out["evaluations"] = result.evaluations;
  out["localSearches"] = result.localSearches;
  out["agreeing"] = result.agreeing;
  out["stop"] = std::string(searchStopName(result.stop));
  py::list bounds;
  for (const BoundHit& hit : result.activeBounds) {
    py::dict bound;
    bound["input"] = std::string(kInputNames[std::size_t(hit.input)]);
    // A hit tells only which end was reached, and the number is read back from the plan's box: for
    // a box "1:5" reached at its top, end is "high" and value is 5.
    bound["end"] = hit.high ? "high" : "low";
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
  // Taken before the plan is made because optimizePlan does not know this keyword, and finish
  // would reject it if it were still there.
  const bool trace = arguments.flag("trace");
  const OptimizePlan plan = optimizePlan(arguments, "optimize");
  arguments.finish("optimize");
  // optimizePlan takes front= for both functions, so it passes finish; this check then points the
  // caller to hene.front before any search is run.
  if (plan.front) throw py::value_error("front: use hene.front for the front");
  std::vector<Evaluation> evaluations;
  OptimizeCallbacks callbacks;
  // The callback runs while the GIL is released, so it stores C++ values and the dicts are made
  // after the search. Without trace it stays unset, which spares a copy of every evaluation.
  if (trace) callbacks.evaluated = [&](const Evaluation& e) { evaluations.push_back(e); };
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
  // The same options as optimize, apart from trace: it is not taken here and ends in finish as an
  // unexpected keyword.
  const OptimizePlan plan = optimizePlan(arguments, "front");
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
  // The four fixed columns and the rows grow together, so index k means the same point in all of
  // them, while the "point" column counts from 1.
  for (std::size_t k = 0; k < points.size(); ++k) {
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
  columns["duplicates"] = traced.duplicates;
  columns["dominated"] = traced.dominated;
  // Without points there is no row to take keys from, so the result has just the fixed columns,
  // with empty lists.
  if (!rows.empty()) {
    // Turns the rows into columns. "evaluation" from a row is the number of the best design's
    // evaluation and stands beside "evaluations", the count made by that point's search.
    for (const auto& [key, unused] : rows.front()) {
      py::list column;
      for (const py::dict& row : rows) column.append(row[key]);
      columns[key] = column;
    }
  }
  return columns;
}

// The problem of hene.tolerance's keywords; keep_samples goes to `keep`.
ToleranceProblem toleranceProblem(const py::kwargs& given, bool& keep) {
  // Unknown keywords are refused by finish before the texts are parsed, so here a misspelt name is
  // reported ahead of a bad value. The inputs go straight to inputText, without the pair handling
  // that boxText gives the optimiser.
  Arguments arguments(given);
  ToleranceOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    const py::object value = arguments.take(std::string(kInputNames[std::size_t(input)]));
    if (!value.is_none()) options.inputs[std::size_t(input)] = inputText(value, input, false);
  }
  takeTolerances(arguments, options.tolerances);
  options.samples = arguments.text("samples");
  options.seed = arguments.text("seed");
  options.jobs = arguments.text("jobs");
  options.model = arguments.text("model");
  options.minClearance = arguments.text("min_clearance");
  options.normal = arguments.flag("normal");
  keep = arguments.flag("keep_samples");
  arguments.finish("tolerance");
  try {
    return makeToleranceProblem(options);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
}

py::list resultList(const std::vector<DesignResult>& results) {
  py::list list;
  for (const DesignResult& result : results) list.append(resultDict(result));
  return list;
}

py::dict summaryDict(const ToleranceProblem& problem, const ToleranceSummary& summary) {
  py::dict out;
  out["model"] = std::string(powerModelName(problem.model));
  out["nominal"] = resultDict(summary.nominal);
  out["nominalLases"] = summary.nominalLases;
  out["samples"] = summary.samples;
  out["lasing"] = summary.lasing;
  out["inNominalRegime"] = summary.inNominalRegime;
  out["built"] = summary.built;
  // Each share becomes a small dict of its own with its low and high ends, under the key paired
  // with it here.
  for (const auto& [key, share] : {std::pair{"lasingShare", summary.lasingShare},
                                   std::pair{"regimeShare", summary.regimeShare}}) {
    py::dict entry;
    entry["share"] = share.share;
    entry["low"] = share.low;
    entry["high"] = share.high;
    out[key] = entry;
  }
  // The power figures describe the lasing samples, so when none lased they are None, which keeps
  // them apart from a real power of 0.
  const bool any = summary.lasing > 0;
  for (const auto& [key, value] : {std::pair{"meanP", summary.meanP},
                                   {"minP", summary.minP},
                                   {"maxP", summary.maxP},
                                   {"p5", summary.p5},
                                   {"p50", summary.p50},
                                   {"p95", summary.p95}}) {
    out[key] = any ? py::object(py::float_(value)) : py::object(py::none());
  }
  py::dict sensitivity;
  for (int input = 0; input < kInputCount; ++input) {
    const InputSensitivity& s = summary.sensitivity[std::size_t(input)];
    py::dict entry;
    entry["below"] = double(s.below);
    entry["above"] = double(s.above);
    entry["step"] = s.step;
    entry["known"] = s.known;
    // The slope is None unless it is known, while the powers on both sides are handed on
    // regardless, so "known" tells how to read the entry.
    entry["dPdx"] = s.known ? py::object(py::float_(s.dPdx)) : py::object(py::none());
    entry["Pbelow"] = s.Pbelow;
    entry["Pabove"] = s.Pabove;
    // The place and the share of a jump come from one optional, so the two keys are either both
    // numbers or both None.
    entry["dialogueJump"] = s.jump ? py::object(py::float_(s.jump->at)) : py::object(py::none());
    entry["dialogueJumpShare"] =
        s.jump ? py::object(py::float_(s.jump->share)) : py::object(py::none());
    sensitivity[py::str(std::string(kInputNames[std::size_t(input)]))] = entry;
  }
  out["sensitivity"] = sensitivity;
  py::list powers, clearances, margins;
  for (const double power : summary.lasingPowers) powers.append(power);
  for (const double c : summary.clearances) clearances.append(c);
  // A sample without a margin leaves None in its place and is not dropped, so the later entries
  // keep their positions.
  for (const std::optional<double>& m : summary.margins)
    margins.append(numberOrNone(bool(m), m.value_or(0)));
  out["lasingPowers"] = powers;
  out["clearances"] = clearances;
  out["margins"] = margins;
  return out;
}

py::dict tolerance(const py::kwargs& given) {
  bool keepSamples = false;
  const ToleranceProblem problem = toleranceProblem(given, keepSamples);
  std::vector<DesignResult> drawn;
  ToleranceCallbacks callbacks;
  if (keepSamples) {
    // The sample's number is ignored: the list follows the order in which the study calls back.
    callbacks.sample = [&](std::uint64_t, const DesignResult& r) { drawn.push_back(r); };
  }
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  const ToleranceSummary summary =
      withoutGil([&] { return runToleranceStudy(problem, callbacks); });
  py::dict out = summaryDict(problem, summary);
  if (keepSamples) out["sampleResults"] = resultList(drawn);
  return out;
}

// A sample's outcome travels in 25 bytes: its flags, clearance, margin and power.
constexpr std::size_t kOutcomeBytes = 1 + 3 * sizeof(double);

// Copies the bytes as they lie in memory, so the machine that packs and the one that reads must
// agree on byte order and the format of a double.
void appendDouble(std::string& out, double value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because the doubles of a record start at offsets 1, 9 and 17, which are not
// aligned. The caller makes sure that 8 bytes follow `at`.
double readDouble(std::string_view bytes, std::size_t at) {
  double value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Samples begin ... end-1 of the study, run on `jobs` threads (a chunk on a
// worker): their outcomes packed, and with keep_samples their dicts.
py::tuple toleranceSamples(std::uint64_t begin, std::uint64_t end, const py::kwargs& given) {
  bool keep = false;
  const ToleranceProblem problem = toleranceProblem(given, keep);
  const ToleranceSamples all(problem);
  const DesignSlice part = DesignSlice::range(all, begin, end);
  std::string packed;
  std::vector<DesignResult> kept;
  SweepCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) {
    const SampleOutcome outcome = sampleOutcome(result, problem.model);
    // Bit 1 says lasing, 2 single and 4 that a margin exists: a lasing sample that is not single
    // but has a margin gives 1 + 4 = 5. ToleranceStudy::add reads the same bits, so the two must
    // change together.
    packed += char((outcome.lases ? 1 : 0) | (outcome.single ? 2 : 0) | (outcome.margin ? 4 : 0));
    appendDouble(packed, outcome.clearance);
    // A missing margin is sent as 0 to keep the record's length fixed; bit 4 of the flags tells it
    // from a margin that really is 0.
    appendDouble(packed, outcome.margin.value_or(0));
    appendDouble(packed, outcome.P);
    if (keep) kept.push_back(result);
  };
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  withoutGil([&] { runSweep(part, problem.jobs, callbacks, studyRunModel(problem.model)); });
  return py::make_tuple(py::bytes(packed), keep ? py::object(resultList(kept)) : py::none());
}

// The study with its samples run elsewhere: the nominal design and its
// neighbours here, the samples' outcomes added in order as they come.
class ToleranceStudy {
 public:
  // Takes the same keywords as toleranceSamples. keep_samples is accepted but has no effect here,
  // as the dicts of the samples come back from that function.
  explicit ToleranceStudy(const py::kwargs& given) {
    bool keep = false;
    problem_ = toleranceProblem(given, keep);
  }
  // Known as soon as the keywords are parsed, before run_around.
  std::uint64_t samples() const { return problem_.samples; }
  // Has to come before add and result, which work on the tally made here. The tally is built on
  // summary_ after that has been filled, and a second call replaces both and so starts the count
  // again.
  void runAround() {
    summary_ = withoutGil([&] { return toleranceAround(problem_); });
    tally_.emplace(summary_, problem_);
  }
  void add(const py::bytes& packed) {
    const std::string_view bytes = packed;
    // Steps from record to record: 50 bytes give outcomes at 0 and 25. The condition asks for a
    // whole record, so no read goes past the end, and empty bytes add nothing.
    for (std::size_t at = 0; at + kOutcomeBytes <= bytes.size(); at += kOutcomeBytes) {
      SampleOutcome outcome;
      const char flags = bytes[at];
      outcome.lases = (flags & 1) != 0;
      outcome.single = (flags & 2) != 0;
      outcome.clearance = readDouble(bytes, at + 1);
      // Without bit 4 the margin stays unset and the filler 0 in the record is not read.
      if ((flags & 4) != 0) outcome.margin = readDouble(bytes, at + 1 + sizeof(double));
      outcome.P = readDouble(bytes, at + 1 + 2 * sizeof(double));
      tally_->add(outcome);
    }
  }
  // Call it after the last add: finish completes the summary through the tally, and the dict is
  // then made from summary_.
  py::dict result() {
    tally_->finish();
    return summaryDict(problem_, summary_);
  }

 private:
  ToleranceProblem problem_;
  ToleranceSummary summary_;
  // Optional because it can be built only once runAround has filled summary_; declared last, it is
  // also destroyed before the members it was built from.
  std::optional<SampleTally> tally_;
};

}  // namespace

// The functions take their options as bare kwargs, so pybind11 does not check the names; that is
// left to Arguments::finish.
void addStudies(py::module_& module) {
  module.def("optimize", &optimize, kOptimizeDoc);
  module.def("front", &front, kFrontDoc);
  module.def("tolerance", &tolerance);
  module.def("tolerance_samples", &toleranceSamples);
  py::class_<ToleranceStudy>(module, "ToleranceStudy")
      .def(py::init<const py::kwargs&>())
      .def_property_readonly("samples", &ToleranceStudy::samples)
      .def("run_around", &ToleranceStudy::runAround)
      .def("add", &ToleranceStudy::add)
      .def("result", &ToleranceStudy::result);
}

}  // namespace hene::python
