// hene._core: the designs of the command line for Python, from the same
// library. The package hene (hene/__init__.py) is its face.

#include <pybind11/pybind11.h>

#include "bindings.h"
#include "files/signal_cleanup.h"

PYBIND11_MODULE(_core, module) {
  namespace py = pybind11;
  using namespace hene::python;
  // The docstrings are the package's own, without a signature put before them.
  py::options options;
  options.disable_function_signatures();
  module.doc() = "hene's designs: the computation of the command line, for Python";
  module.attr("__version__") = HENE_VERSION;
  // Python's own Ctrl-C unwinds to the destructors, which remove the files.
  hene::leaveSignalsToHost();
  bindDesign(module);
  bindSweep(module);
  bindOptimize(module);
  bindTolerance(module);
  bindCluster(module);
}
