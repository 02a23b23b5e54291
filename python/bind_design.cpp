// hene.design and hene.design_sheet: one design, as `hene design` runs it.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "base/input_error.h"
#include "batch/input_texts.h"
#include "bindings.h"
#include "design/design_json.h"
#include "design/design_run.h"
#include "design/design_sheet.h"
#include "design/design_trace.h"
#include "design/design_values.h"
#include "docstrings.h"
#include "files/replacing_file.h"
#include "plot/gnuplot_run.h"
#include "python_support.h"

namespace hene::python {

namespace {

// Everything that touches a Python object, from the input texts to the model name, happens before
// withoutGil, so that only the C++ run itself goes on without the lock. designSheet follows the
// same path with a trace and a file added.
py::dict design(py::object D, py::object R1, py::object R2, py::object L, py::object Lr,
                py::object G, py::object model) {
  DesignInputs inputs;
  try {
    // The list carries no names: an input is known by its place alone, so the order D, R1, R2, L,
    // Lr, G must stay the same here and in designSheet.
    inputs = singleDesignInputs(inputTexts({D, R1, R2, L, Lr, G}, false));
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
  const PowerModel powerModel = modelNamed(model);
  return resultDict(withoutGil([&] { return runDesign(inputs, nullptr, powerModel); }));
}

// Bad inputs are a ValueError, a place the sheet cannot be written an OSError.
py::dict designSheet(py::object D, py::object R1, py::object R2, py::object L, py::object Lr,
                     py::object G, py::object path, py::object model) {
  DesignInputs inputs;
  // Optional, since the file can be opened only once the name and the format have passed their
  // checks.
  std::optional<ReplacingFile> file;
  std::optional<PlotFormat> format;
  std::string name;
  try {
    inputs = singleDesignInputs(inputTexts({D, R1, R2, L, Lr, G}, false));
    // A path left out arrives as None. Thrown as an InputError, it takes the same way out through
    // the catch below as a bad input and ends as a ValueError.
    if (path.is_none()) throw InputError("path: the file of the sheet, .svg or .png");
    if (!py::isinstance<py::str>(path)) {
      // Not an InputError, so it passes the catch below and reaches Python as a TypeError.
      throw py::type_error("path=: a str or an os.PathLike path, not " + typeName(path));
    }
    name = py::str(path);
    format = plotFormatFor("path", name);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
  const PowerModel powerModel = modelNamed(model);
  // Opened after the inputs, the format and the model are checked, so a bad argument touches no
  // file, and before the run, so a place that cannot be written is told without computing first.
  openPythonOutput(file, name);
  DesignResult result;
  // The trace lives only inside the lambda, as the drawing alone needs it; the result is assigned
  // to the outer variable because the dict is made from it later, with the GIL held again.
  const GnuplotOutcome outcome = withoutGil([&] {
    DesignTrace trace;
    result = runDesign(inputs, &trace, powerModel);
    return drawDesignSheet(result, trace, {}, *format, *file);
  });
  // A drawing that fails raises a RuntimeError in Python, and the computed design is not returned.
  if (!outcome.ok) throw std::runtime_error("no sheet: " + outcome.message);
  return resultDict(result);
}

}  // namespace

void bindDesign(py::module_& module) {
  module.attr("schema_version") = kJsonSchemaVersion;
  py::dict units;
  py::list keys, convergedKeys, physicalKeys;
  // Two passes put the given values before the computed ones; a Python dict keeps its insertion
  // order, so units lists them that way too.
  for (const bool given : {true, false}) {
    for (const DesignValue& value : designValues()) {
      if (value.given != given) continue;
      // Every value gets a unit, but its key goes into just one of the three lists. Converged is
      // tested first, so a value both converged and physical is found in converged_keys only.
      units[py::str(std::string(value.key))] = std::string(value.unit);
      (value.converged  ? convergedKeys
       : value.physical ? physicalKeys
                        : keys)
          .append(std::string(value.key));
    }
  }
  module.attr("units") = units;
  module.attr("keys") = py::tuple(keys);
  module.attr("converged_keys") = py::tuple(convergedKeys);
  module.attr("physical_keys") = py::tuple(physicalKeys);

  // pybind11 matches these names to the C++ parameters by position, so the two lists must be
  // reordered together.
  module.def("design", &design, kDesignDoc, py::arg("D") = py::none(), py::arg("R1") = py::none(),
             py::arg("R2") = py::none(), py::arg("L") = py::none(), py::arg("Lr") = py::none(),
             py::arg("G") = py::none(), py::arg("model") = py::none());
  module.def("design_sheet", &designSheet, kDesignSheetDoc, py::arg("D") = py::none(),
             py::arg("R1") = py::none(), py::arg("R2") = py::none(), py::arg("L") = py::none(),
             py::arg("Lr") = py::none(), py::arg("G") = py::none(), py::arg("path") = py::none(),
             py::arg("model") = py::none());
}

}  // namespace hene::python
