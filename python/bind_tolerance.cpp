// hene.tolerance: the study of `hene tolerance`, run without the GIL.

#include <pybind11/pybind11.h>

#include <vector>

#include "bindings.h"
#include "keyword_arguments.h"
#include "python_support.h"
#include "tolerance/tolerance_options.h"
#include "tolerance/tolerance_study.h"
#include "tolerance_keywords.h"

namespace hene::python {

namespace {

// toleranceProblem sets keepSamples by reference while it reads the keywords, so the problem has
// to be made before the flag is tested. Without the flag the sample callback stays empty and no
// drawn design is kept here.
py::dict tolerance(const py::kwargs& given) {
  bool keepSamples = false;
  const ToleranceProblem problem = toleranceProblem(given, keepSamples);
  std::vector<DesignResult> drawn;
  ToleranceCallbacks callbacks;
  if (keepSamples) {
    // Gathers plain DesignResult values because the study runs with the GIL released; resultList
    // makes the Python dicts after withoutGil has returned.
    callbacks.sample = [&](std::uint64_t, const DesignResult& r) { drawn.push_back(r); };
  }
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  const ToleranceSummary summary =
      withoutGil([&] { return runToleranceStudy(problem, callbacks); });
  py::dict out = summaryDict(problem, summary);
  if (keepSamples) out["sampleResults"] = resultList(drawn);
  return out;
}

}  // namespace

void bindTolerance(py::module_& module) {
  module.def("tolerance", &tolerance);
  // Filled from the option table itself when the module is bound.
  module.attr("tolerance_keywords") = keywordsOf(toleranceOptionTable());
}

}  // namespace hene::python
