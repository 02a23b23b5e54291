// hene.sweep, hene.sweep_count and the file of hene.sweep_to_csv: the designs
// of `hene sweep`, checked as the command line checks them.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/input_error.h"
#include "batch/design_list.h"
#include "batch/design_runs.h"
#include "batch/thread_count.h"
#include "bindings.h"
#include "design/design_result_wire.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "files/replacing_file.h"
#include "python_support.h"
#include "sweep/sweep_plan.h"
#include "sweep_columns.h"
#include "visible_memory.h"

namespace hene::python {

namespace {

std::unique_ptr<DesignList> designsFromDicts(const py::iterable& rows) {
  std::vector<DesignInputs> designs;
  std::size_t number = 0;
  for (const py::handle row : rows) {
    ++number;
    const std::string which = "design " + std::to_string(number);
    if (!py::isinstance<py::dict>(row)) {
      throw py::type_error(which + ": a dict of D ... G, not " + typeName(row));
    }
    std::array<py::object, kInputCount> values;
    values.fill(py::none());  // a key left out is an input not given
    for (const auto& [key, value] : row.cast<py::dict>()) {
      const std::string name = py::str(key);
      int input = 0;
      while (input < kInputCount && kInputNames[std::size_t(input)] != name) ++input;
      if (input == kInputCount) throw py::value_error(which + ": unknown input '" + name + "'");
      values[std::size_t(input)] = py::reinterpret_borrow<py::object>(value);
    }
    try {
      designs.push_back(singleDesignInputs(inputTexts(values, false)));
    } catch (const InputError& error) {
      throw py::value_error(which + ": " + pythonWords(error.what()));
    } catch (const py::type_error& error) {
      throw py::type_error(which + ": " + error.what());
    }
  }
  return std::make_unique<DesignTable>(std::move(designs));
}

// jobs=: an int giving a number of threads; any other int (2**63, say) is
// told as such, not lost in a conversion.
unsigned threadsOf(const py::object& jobs) {
  std::optional<unsigned> count;
  if (py::isinstance<py::int_>(jobs) && !py::isinstance<py::bool_>(jobs)) {
    int overflow = 0;
    const long long wanted = PyLong_AsLongLongAndOverflow(jobs.ptr(), &overflow);
    if (overflow == 0) count = threadCount(std::to_string(wanted));
  }
  if (!count) throw InputError("jobs: " + noThreadCount(std::string(py::str(jobs))));
  return *count;
}

// The sweep's mistakes in the words of its keywords.
constexpr SweepWords kPythonWords{"designs", "force=True"};

// The designs of a sweep, checked as the command line checks them, and the threads.
SweepPlan pythonSweepPlan(py::object designs, const std::array<py::object, kInputCount>& values,
                          py::object jobs, bool force) {
  SweepPlan plan;
  try {
    SweepOptions options;
    options.force = force;
    std::unique_ptr<DesignList> given;
    if (!designs.is_none()) {
      for (const py::object& value : values) {
        if (!value.is_none()) {
          throw InputError("designs takes every input from its dicts: give no D ... G with it");
        }
      }
      given = designsFromDicts(designs);
    } else {
      options.inputs = inputTexts(values, true);
    }
    plan = planSweep(options, kPythonWords, std::move(given));
    if (!jobs.is_none()) plan.jobs = threadsOf(jobs);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
  return plan;
}

// Runs the designs without the GIL; Ctrl-C raises KeyboardInterrupt.
void runReleased(const DesignList& designs, unsigned threads, DesignRunCallbacks& callbacks,
                 PowerModel model) {
  callbacks.progress = [](std::uint64_t) { throwIfInterrupted(); };
  withoutGil([&] { runDesigns(designs, threads, callbacks, model); });
}

// Designs a list of dicts is made of at a time, so that the results waiting
// to become dicts stay few.
constexpr std::uint64_t kDictBatch = 1 << 16;

// The sweep, or with part=(begin, end) its designs begin ... end-1 (a chunk
// run on a worker); form "records" gives a list of dicts, "columns" the
// columns (sweep_columns.h), "csv" the bytes of the table's rows, as hene
// sweep writes them, "results" the results for records() on the client
// (design/design_result_wire.h).
py::object sweep(py::object designs, py::object D, py::object R1, py::object R2, py::object L,
                 py::object Lr, py::object G, py::object jobs, bool force, py::object part,
                 const std::string& form, py::object model) {
  const PowerModel powerModel = modelNamed(model);
  const SweepPlan plan = pythonSweepPlan(designs, {D, R1, R2, L, Lr, G}, jobs, force);
  if (form != "records" && form != "columns" && form != "csv" && form != "results") {
    throw py::value_error("form: records, columns, csv or results");
  }
  std::optional<DesignSlice> slice;
  if (!part.is_none()) {
    const auto [begin, end] = part.cast<std::pair<std::uint64_t, std::uint64_t>>();
    slice.emplace(DesignSlice::range(*plan.designs, begin, end));
  }
  const DesignList& run = slice ? static_cast<const DesignList&>(*slice) : *plan.designs;
  DesignRunCallbacks callbacks;
  if (form == "csv") {
    std::string rows;
    callbacks.format = appendDesignCsvRow;
    callbacks.formatted = [&](std::string_view text) { rows.append(text); };
    runReleased(run, plan.jobs, callbacks, powerModel);
    return py::bytes(rows);
  }
  if (form == "columns") return sweepColumns(run, plan.jobs, powerModel);
  if (form == "results") {
    std::string bytes;
    bytes.reserve(std::size_t(run.size()) * kDesignResultBytes);
    callbacks.result = [&](const DesignResult& result) { encodeDesignResult(bytes, result); };
    runReleased(run, plan.jobs, callbacks, powerModel);
    return py::bytes(bytes);
  }
  const std::uint64_t need = run.size() * kBytesPerDesignDict;
  if (const std::uint64_t visible = visibleMemory(); need > visible) {
    PyErr_SetString(
        PyExc_MemoryError,
        (std::to_string(run.size()) + " designs as dicts take some " + std::to_string(need >> 20) +
         " MiB, more than the " + std::to_string(visible >> 20) +
         " MiB this process can have; columns=True holds them in a small part of "
         "that")
            .c_str());
    throw py::error_already_set();
  }
  std::vector<DesignResult> results;
  callbacks.result = [&](const DesignResult& result) { results.push_back(result); };
  py::list out;
  for (std::uint64_t begin = 0; begin < run.size(); begin += kDictBatch) {
    results.clear();
    runReleased(DesignSlice::range(run, begin, begin + kDictBatch), plan.jobs, callbacks,
                powerModel);
    for (const DesignResult& result : results) out.append(resultDict(result));
  }
  return out;
}

std::uint64_t sweepCount(py::object designs, py::object D, py::object R1, py::object R2,
                         py::object L, py::object Lr, py::object G, bool force, py::object model) {
  modelNamed(model);  // refused here as by the sweep itself
  return pythonSweepPlan(designs, {D, R1, R2, L, Lr, G}, py::none(), force).designs->size();
}

// An output written whole or not at all, for hene.sweep_to_csv: failures
// raise OSError with the system's reason.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : path_(path) { openPythonOutput(file_, path); }
  void write(const py::bytes& data) {
    const std::string_view text = data;
    if (!file_->write(text.data(), text.size())) fail();
  }
  void commit() {
    if (!file_->commit()) fail();
  }
  void discard() { file_->discard(); }

 private:
  [[noreturn]] void fail() {
    const int error = file_->error();
    file_->discard();
    raiseOSError(error, file_->reason(), path_);
  }
  std::string path_;
  std::optional<ReplacingFile> file_;
};

}  // namespace

void bindSweep(py::module_& module) {
  module.def("sweep", &sweep, py::arg("designs") = py::none(), py::kw_only(),
             py::arg("D") = py::none(), py::arg("R1") = py::none(), py::arg("R2") = py::none(),
             py::arg("L") = py::none(), py::arg("Lr") = py::none(), py::arg("G") = py::none(),
             py::arg("jobs") = py::none(), py::arg("force") = false, py::arg("part") = py::none(),
             py::arg("form") = "records", py::arg("model") = py::none());
  module.def("sweep_count", &sweepCount, py::arg("designs") = py::none(), py::kw_only(),
             py::arg("D") = py::none(), py::arg("R1") = py::none(), py::arg("R2") = py::none(),
             py::arg("L") = py::none(), py::arg("Lr") = py::none(), py::arg("G") = py::none(),
             py::arg("force") = false, py::arg("model") = py::none());
  module.def(
      "csv_header", [](py::object model) { return py::bytes(designCsvHeader(modelNamed(model))); },
      py::arg("model") = py::none());
  py::class_<OutputFile>(module, "OutputFile")
      .def(py::init<const std::string&>())
      .def("write", &OutputFile::write)
      .def("commit", &OutputFile::commit)
      .def("discard", &OutputFile::discard);
}

}  // namespace hene::python
