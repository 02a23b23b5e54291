#pragma once
// hene.optimize and hene.tolerance.

#include <pybind11/pybind11.h>

namespace hene::python {

void addStudies(pybind11::module_& module);

}  // namespace hene::python
