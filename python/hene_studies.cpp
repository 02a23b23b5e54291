// hene.optimize and hene.tolerance: the problems of `hene optimize` and
// `hene tolerance`, made from the same texts, run without the GIL.

#include "hene_studies.h"

#include <pybind11/pybind11.h>

#include <cstring>
#include <optional>

#include "base/input_error.h"
#include "batch/design_list.h"
#include "batch/sweep_runner.h"
#include "design/design_run.h"
#include "optimize/optimize_options.h"
#include "optimize/optimizer.h"
#include "python_support.h"
#include "tolerance/tolerance_options.h"
#include "tolerance/tolerance_study.h"

namespace hene::python {

namespace {

// A value for an option given as a number or a text; None: not given.
std::optional<std::string> optionText(const py::object& value, const char* name) {
  if (value.is_none()) return std::nullopt;
  refuseBytes(value, name);
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(std::string(name) + ": a number or a text, not " +
                         std::string(py::str(value)));
  }
  return std::string(py::str(value));
}

// An input of the optimisation: a value (held), a text "LO:HI" or a pair (lo, hi).
std::optional<std::string> boxText(const py::object& value, int input) {
  if (value.is_none()) return std::nullopt;
  refuseBytes(value, std::string(kInputNames[std::size_t(input)]));
  if (!py::isinstance<py::str>(value) && py::isinstance<py::sequence>(value)) {
    const py::sequence pair = value.cast<py::sequence>();
    if (pair.size() != 2) {
      throw py::value_error(std::string(kInputNames[std::size_t(input)]) +
                            ": a box is a pair (lo, hi)");
    }
    return inputText(pair[0], input, false) + ":" + inputText(pair[1], input, false);
  }
  return inputText(value, input, false);
}

py::dict evaluationDict(const Evaluation& evaluation) {
  py::dict dict = resultDict(evaluation.result);
  dict["evaluation"] = evaluation.number;
  dict["feasible"] = evaluation.score.feasible;
  dict["score"] = evaluation.score.feasible ? py::object(py::float_(evaluation.score.value))
                                            : py::object(py::none());
  dict["infeasibility"] = evaluation.score.infeasibility;
  dict["why"] = evaluation.score.reason.empty()
                    ? py::object(py::none())
                    : py::object(py::str(std::string(evaluation.score.reason)));
  return dict;
}

template <typename Run>
auto withoutGil(Run run) {
  bool interrupted = false;
  decltype(run()) result{};
  {
    py::gil_scoped_release released;
    try {
      result = run();
    } catch (const Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) throw py::error_already_set();
  return result;
}

py::dict optimize(const std::array<py::object, kInputCount>& inputs, py::object maximize,
                  py::object regime, py::object maxModes, py::object maxVoltage, py::object maxPump,
                  py::object maxEvals, py::object seed, py::object jobs, bool trace) {
  OptimizeOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    options.inputs[std::size_t(input)] = boxText(inputs[std::size_t(input)], input);
  }
  options.maximize = optionText(maximize, "maximize");
  options.regime = optionText(regime, "regime");
  options.maxModes = optionText(maxModes, "max_modes");
  options.maxVoltage = optionText(maxVoltage, "max_voltage");
  options.maxPump = optionText(maxPump, "max_pump");
  options.maxEvals = optionText(maxEvals, "max_evals");
  options.seed = optionText(seed, "seed");
  options.jobs = optionText(jobs, "jobs");
  OptimizePlan plan;
  try {
    plan = makeOptimizePlan(options);
  } catch (const InputError& error) {
    throw py::value_error(error.what());
  }
  std::vector<Evaluation> evaluations;
  OptimizeCallbacks callbacks;
  if (trace) callbacks.evaluated = [&](const Evaluation& e) { evaluations.push_back(e); };
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  const OptimizeResult result = withoutGil([&] { return optimizeDesign(plan.problem, callbacks); });
  py::dict out;
  out["found"] = result.found;
  out["best"] = evaluationDict(result.best);
  out["evaluations"] = result.evaluations;
  if (trace) {
    py::list list;
    for (const Evaluation& evaluation : evaluations) list.append(evaluationDict(evaluation));
    out["trace"] = list;
  }
  return out;
}

ToleranceProblem toleranceProblem(const std::array<py::object, kInputCount>& inputs,
                                  const std::array<py::object, kInputCount>& tolerances,
                                  py::object samples, py::object seed, py::object jobs,
                                  bool normal) {
  ToleranceOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    const py::object& value = inputs[std::size_t(input)];
    if (!value.is_none()) options.inputs[std::size_t(input)] = inputText(value, input, false);
    const py::object& band = tolerances[std::size_t(input)];
    const std::string name = "tol_" + std::string(kInputNames[std::size_t(input)]);
    options.tolerances[std::size_t(input)] = optionText(band, name.c_str());
  }
  options.samples = optionText(samples, "samples");
  options.seed = optionText(seed, "seed");
  options.jobs = optionText(jobs, "jobs");
  options.normal = normal;
  try {
    return makeToleranceProblem(options);
  } catch (const InputError& error) {
    throw py::value_error(error.what());
  }
}

// The problem from the keywords of hene.tolerance, as the cluster's chunks
// pass them on.
ToleranceProblem toleranceProblem(const py::dict& args) {
  auto get = [&](const std::string& name) {
    return args.contains(name) ? py::object(args[py::str(name)]) : py::object(py::none());
  };
  std::array<py::object, kInputCount> inputs, tolerances;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string name(kInputNames[std::size_t(input)]);
    inputs[std::size_t(input)] = get(name);
    tolerances[std::size_t(input)] = get("tol_" + name);
  }
  const py::object normal = get("normal");
  return toleranceProblem(inputs, tolerances, get("samples"), get("seed"), get("jobs"),
                          !normal.is_none() && normal.cast<bool>());
}

py::dict summaryDict(const ToleranceSummary& summary) {
  py::dict out;
  out["nominal"] = resultDict(summary.nominal);
  out["nominalLases"] = summary.nominalLases;
  out["samples"] = summary.samples;
  out["lasing"] = summary.lasing;
  out["inNominalRegime"] = summary.inNominalRegime;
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
    entry["known"] = s.known;
    entry["dPdx"] = s.known ? py::object(py::float_(s.dPdx)) : py::object(py::none());
    entry["Pbelow"] = double(s.Pbelow);
    entry["Pabove"] = double(s.Pabove);
    sensitivity[py::str(std::string(kInputNames[std::size_t(input)]))] = entry;
  }
  out["sensitivity"] = sensitivity;
  py::list powers;
  for (const float power : summary.lasingPowers) powers.append(double(power));
  out["lasingPowers"] = powers;
  return out;
}

py::list resultList(const std::vector<DesignResult>& results) {
  py::list list;
  for (const DesignResult& result : results) list.append(resultDict(result));
  return list;
}

py::dict tolerance(const std::array<py::object, kInputCount>& inputs,
                   const std::array<py::object, kInputCount>& tolerances, py::object samples,
                   py::object seed, py::object jobs, bool normal, bool keepSamples) {
  const ToleranceProblem problem =
      toleranceProblem(inputs, tolerances, samples, seed, jobs, normal);
  std::vector<DesignResult> drawn;
  ToleranceCallbacks callbacks;
  if (keepSamples) {
    callbacks.sample = [&](std::uint64_t, const DesignResult& r) { drawn.push_back(r); };
  }
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  const ToleranceSummary summary =
      withoutGil([&] { return runToleranceStudy(problem, callbacks); });
  py::dict out = summaryDict(summary);
  if (keepSamples) out["sampleResults"] = resultList(drawn);
  return out;
}

// A sample's outcome travels in five bytes: its flags, then its power.
constexpr std::size_t kOutcomeBytes = 1 + sizeof(float);

// Samples begin ... end-1 of the study, run on `jobs` threads (a chunk on a
// worker): their outcomes packed, and with keep their dicts.
py::tuple toleranceSamples(const py::dict& args, std::uint64_t begin, std::uint64_t end,
                           bool keep) {
  const ToleranceProblem problem = toleranceProblem(args);
  const ToleranceSamples all(problem);
  const DesignSlice part = DesignSlice::range(all, begin, end);
  std::string packed;
  std::vector<DesignResult> kept;
  SweepCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) {
    const SampleOutcome outcome = sampleOutcome(result);
    packed += char((outcome.lases ? 1 : 0) | (outcome.singleMode ? 2 : 0));
    packed.append(reinterpret_cast<const char*>(&outcome.P), sizeof outcome.P);
    if (keep) kept.push_back(result);
  };
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  withoutGil([&] {
    runSweep(part, problem.jobs, callbacks);
    return true;
  });
  return py::make_tuple(py::bytes(packed), keep ? py::object(resultList(kept)) : py::none());
}

// The study with its samples run elsewhere: the nominal design and its
// neighbours here, the samples' outcomes added in order as they come.
class ToleranceStudy {
 public:
  explicit ToleranceStudy(const py::dict& args) : problem_(toleranceProblem(args)) {}
  std::uint64_t samples() const { return problem_.samples; }
  void runAround() {
    summary_ = withoutGil([&] { return toleranceAround(problem_); });
    tally_.emplace(summary_);
  }
  void add(const py::bytes& packed) {
    const std::string_view bytes = packed;
    for (std::size_t at = 0; at + kOutcomeBytes <= bytes.size(); at += kOutcomeBytes) {
      SampleOutcome outcome;
      outcome.lases = (bytes[at] & 1) != 0;
      outcome.singleMode = (bytes[at] & 2) != 0;
      std::memcpy(&outcome.P, bytes.data() + at + 1, sizeof outcome.P);
      tally_->add(outcome);
    }
  }
  py::dict result() {
    tally_->finish();
    return summaryDict(summary_);
  }

 private:
  ToleranceProblem problem_;
  ToleranceSummary summary_;
  std::optional<SampleTally> tally_;
};

}  // namespace

void addStudies(py::module_& module) {
  module.def("tolerance_samples", &toleranceSamples, py::arg("args"), py::arg("begin"),
             py::arg("end"), py::arg("keep"));
  py::class_<ToleranceStudy>(module, "ToleranceStudy")
      .def(py::init<const py::dict&>())
      .def_property_readonly("samples", &ToleranceStudy::samples)
      .def("run_around", &ToleranceStudy::runAround)
      .def("add", &ToleranceStudy::add)
      .def("result", &ToleranceStudy::result);
  module.def(
      "optimize",
      [](py::object D, py::object R1, py::object R2, py::object L, py::object Lr, py::object G,
         py::object maximize, py::object regime, py::object max_modes, py::object max_voltage,
         py::object max_pump, py::object max_evals, py::object seed, py::object jobs, bool trace) {
        return optimize({D, R1, R2, L, Lr, G}, maximize, regime, max_modes, max_voltage, max_pump,
                        max_evals, seed, jobs, trace);
      },
      py::kw_only(), py::arg("D") = py::none(), py::arg("R1") = py::none(),
      py::arg("R2") = py::none(), py::arg("L") = py::none(), py::arg("Lr") = py::none(),
      py::arg("G") = py::none(), py::arg("maximize") = py::none(), py::arg("regime") = py::none(),
      py::arg("max_modes") = py::none(), py::arg("max_voltage") = py::none(),
      py::arg("max_pump") = py::none(), py::arg("max_evals") = py::none(),
      py::arg("seed") = py::none(), py::arg("jobs") = py::none(), py::arg("trace") = false);
  module.def(
      "tolerance",
      [](py::object D, py::object R1, py::object R2, py::object L, py::object Lr, py::object G,
         py::object tol_D, py::object tol_R1, py::object tol_R2, py::object tol_L,
         py::object tol_Lr, py::object tol_G, py::object samples, py::object seed, py::object jobs,
         bool normal, bool keep_samples) {
        return tolerance({D, R1, R2, L, Lr, G}, {tol_D, tol_R1, tol_R2, tol_L, tol_Lr, tol_G},
                         samples, seed, jobs, normal, keep_samples);
      },
      py::kw_only(), py::arg("D") = py::none(), py::arg("R1") = py::none(),
      py::arg("R2") = py::none(), py::arg("L") = py::none(), py::arg("Lr") = py::none(),
      py::arg("G") = py::none(), py::arg("tol_D") = py::none(), py::arg("tol_R1") = py::none(),
      py::arg("tol_R2") = py::none(), py::arg("tol_L") = py::none(), py::arg("tol_Lr") = py::none(),
      py::arg("tol_G") = py::none(), py::arg("samples") = py::none(), py::arg("seed") = py::none(),
      py::arg("jobs") = py::none(), py::arg("normal") = false, py::arg("keep_samples") = false);
}

}  // namespace hene::python
