// What a cluster's workers and its client exchange (hene/_cluster.py): a
// sweep's chunk comes back as its results (sweep(form="results")) for
// records(); a tolerance study's samples run in chunks by
// tolerance_samples, their outcomes added in order by a ToleranceStudy that
// ran the nominal design and its neighbours on the client.

#include <pybind11/pybind11.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/design_list.h"
#include "batch/design_runs.h"
#include "bindings.h"
#include "design/design_result_wire.h"
#include "python_support.h"
#include "tolerance/sample_outcome_wire.h"
#include "tolerance/tolerance_study.h"
#include "tolerance_keywords.h"

namespace hene::python {

namespace {

py::list records(const py::bytes& packed) {
  std::vector<DesignResult> results;
  try {
    results = decodeDesignResults(std::string_view(packed));
  } catch (const std::invalid_argument& error) {
    throw py::value_error(std::string("results: ") + error.what());
  }
  return resultList(results);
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
  DesignRunCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) {
    encodeSampleOutcome(packed, sampleOutcome(result, problem.model));
    if (keep) kept.push_back(result);
  };
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  withoutGil([&] { runDesigns(part, problem.jobs, callbacks, studyRunModel(problem.model)); });
  return py::make_tuple(py::bytes(packed), keep ? py::object(resultList(kept)) : py::none());
}

// The study with its samples run elsewhere: the nominal design and its
// neighbours here, the samples' outcomes added in order as they come.
class ToleranceStudy {
 public:
  explicit ToleranceStudy(const py::kwargs& given) {
    bool keep = false;
    problem_ = toleranceProblem(given, keep);
  }
  std::uint64_t samples() const { return problem_.samples; }
  void runAround() {
    summary_ = withoutGil([&] { return toleranceAround(problem_); });
    tally_.emplace(summary_, problem_);
  }
  // A chunk's outcomes, all of them or (a partial record) none.
  void add(const py::bytes& packed) {
    SampleTally& tally = tallied("add");
    std::vector<SampleOutcome> outcomes;
    try {
      outcomes = decodeSampleOutcomes(std::string_view(packed));
    } catch (const std::invalid_argument& error) {
      throw py::value_error(std::string("outcomes: ") + error.what());
    }
    for (const SampleOutcome& outcome : outcomes) tally.add(outcome);
  }
  py::dict result() {
    tallied("result").finish();
    return summaryDict(problem_, summary_);
  }

 private:
  SampleTally& tallied(const char* method) {
    if (!tally_) {
      throw std::runtime_error(std::string("ToleranceStudy.") + method +
                               ": run_around() first, the samples are told against its summary");
    }
    return *tally_;
  }
  ToleranceProblem problem_;
  ToleranceSummary summary_;
  std::optional<SampleTally> tally_;
};

}  // namespace

void bindCluster(py::module_& module) {
  module.def("records", &records);
  module.def("tolerance_samples", &toleranceSamples);
  py::class_<ToleranceStudy>(module, "ToleranceStudy")
      .def(py::init<const py::kwargs&>())
      .def_property_readonly("samples", &ToleranceStudy::samples)
      .def("run_around", &ToleranceStudy::runAround)
      .def("add", &ToleranceStudy::add)
      .def("result", &ToleranceStudy::result);
}

}  // namespace hene::python
