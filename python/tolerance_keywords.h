#pragma once
// hene.tolerance's keywords made into the problem of `hene tolerance`, and its
// summary as a dict: what bind_tolerance and bind_cluster share.

#include <pybind11/pybind11.h>

#include "tolerance/tolerance_study.h"

namespace hene::python {

namespace py = pybind11;

// keep_samples goes to `keep`; a mistake raises ValueError in the keywords' words.
ToleranceProblem toleranceProblem(const py::kwargs& given, bool& keep);

py::dict summaryDict(const ToleranceProblem& problem, const ToleranceSummary& summary);

}  // namespace hene::python
