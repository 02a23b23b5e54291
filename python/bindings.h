#pragma once
// The parts of hene._core, one concept each, which hene_module.cpp binds in turn.

#include <pybind11/pybind11.h>

namespace hene::python {

// design, design_sheet, and the keys and units of a design's dict.
void bindDesign(pybind11::module_& module);
// sweep, sweep_count, csv_header and OutputFile (hene.sweep_to_csv's file).
void bindSweep(pybind11::module_& module);
// optimize and front.
void bindOptimize(pybind11::module_& module);
// tolerance.
void bindTolerance(pybind11::module_& module);
// What the workers of a cluster and its client exchange (hene/_cluster.py):
// records, tolerance_samples and ToleranceStudy.
void bindCluster(pybind11::module_& module);

}  // namespace hene::python
