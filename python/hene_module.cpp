// hene._core: the designs of the command line for Python, from the same
// library. The package hene (hene/__init__.py) is its face.

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <vector>

#include "design/design_inputs.h"
#include "design/design_json.h"
#include "design/design_report.h"
#include "design/design_values.h"
#include "resonator/loss_tables.h"
#include "sweep/design_list.h"
#include "sweep/design_run.h"
#include "sweep/sweep_command.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_runner.h"
#include "sweep/sweep_values.h"

namespace py = pybind11;

namespace hene {
namespace {

constexpr std::uint64_t kMaxDesignsUnforced = 10'000'000;

const LossTables& lossTables() {
  static const LossTables tables = [] {
    LossTables loaded;
    loadLossTables(loaded);
    return loaded;
  }();
  return tables;
}

std::string optionName(int input) { return "--" + std::string(kInputNames[std::size_t(input)]); }

// The text a number or a text gives for an input: a Python number is taken
// as the text str() writes for it, which reads back as the same number, and
// is then read as the command line reads it. In a sweep a sequence is a list.
std::string inputText(py::handle value, int input, bool sequenceAllowed) {
  const std::string name = std::string(kInputNames[std::size_t(input)]);
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(name + ": a number or a text, not " + std::string(py::str(value)));
  }
  if (sequenceAllowed && py::isinstance<py::iterable>(value)) {
    std::string list;
    for (const py::handle item : value) {
      if (!list.empty()) list += ',';
      list += inputText(item, input, false);
    }
    return list;
  }
  if (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
      py::hasattr(value, "__float__")) {
    return py::str(value);
  }
  throw py::type_error(name + ": a number or a text, not " +
                       std::string(py::str(value.get_type().attr("__name__"))));
}

InputTexts inputTexts(const std::array<py::object, kInputCount>& values, bool sequenceAllowed) {
  InputTexts texts;
  for (int input = 0; input < kInputCount; ++input) {
    const py::object& value = values[std::size_t(input)];
    if (!value.is_none()) texts[std::size_t(input)] = inputText(value, input, sequenceAllowed);
  }
  return texts;
}

py::object numberOrNone(const DesignValue& value, const DesignResult& result) {
  if (!value.reached(result)) return py::none();
  return py::float_(value.read(result));  // a float is exact as a double
}

py::object textOrNone(std::string_view text) {
  if (text.empty()) return py::none();
  return py::str(std::string(text));
}

py::dict resultDict(const DesignResult& result) {
  py::dict dict;
  for (const bool given : {true, false}) {
    for (const DesignValue& value : designValues()) {
      if (value.given == given) dict[py::str(std::string(value.key))] = numberOrNone(value, result);
    }
  }
  const bool accepted = result.verdict == DesignVerdict::Accepted;
  dict["verdict"] = std::string(verdictName(result.verdict));
  dict["stoppedAt"] = accepted ? py::none() : textOrNone(stageName(stoppingStage(result)));
  dict["reason"] = textOrNone(stopReason(result));
  dict["regime"] = textOrNone(regimeName(result));
  dict["fault"] = result.verdict == DesignVerdict::Fault ? py::object(py::int_(result.fault))
                                                         : py::object(py::none());
  return dict;
}

py::dict design(py::object D, py::object R1, py::object R2, py::object L, py::object Lr,
                py::object G) {
  DesignInputs inputs;
  try {
    inputs = singleDesignInputs(inputTexts({D, R1, R2, L, Lr, G}, false));
  } catch (const SweepInputError& error) {
    throw py::value_error(error.what());
  }
  DesignResult result;
  {
    py::gil_scoped_release released;
    result = runDesign(inputs, lossTables());
  }
  return resultDict(result);
}

std::unique_ptr<DesignList> designsFromDicts(const py::iterable& rows) {
  std::vector<DesignInputs> designs;
  std::size_t number = 0;
  for (const py::handle row : rows) {
    ++number;
    const std::string which = "design " + std::to_string(number);
    if (!py::isinstance<py::dict>(row)) throw py::type_error(which + ": a dict of D ... G");
    std::array<py::object, kInputCount> values;
    for (const auto& [key, value] : row.cast<py::dict>()) {
      const std::string name = py::str(key);
      int input = 0;
      while (input < kInputCount && kInputNames[std::size_t(input)] != name) ++input;
      if (input == kInputCount) throw py::value_error(which + ": unknown input '" + name + "'");
      values[std::size_t(input)] = py::reinterpret_borrow<py::object>(value);
    }
    try {
      designs.push_back(singleDesignInputs(inputTexts(values, false)));
    } catch (const SweepInputError& error) {
      throw py::value_error(which + ": " + error.what());
    }
  }
  return std::make_unique<DesignTable>(std::move(designs));
}

std::unique_ptr<DesignList> designGrid(const InputTexts& texts) {
  std::array<SweepValues, kInputCount> axes;
  for (int input = 0; input < kInputCount; ++input) {
    const auto& text = texts[std::size_t(input)];
    if (!text) {
      throw SweepInputError("no " + optionName(input) +
                            ": every input needs a value, a list or a range (or give designs)");
    }
    axes[std::size_t(input)] = SweepValues::parse(*text, optionName(input));
  }
  return std::make_unique<DesignGrid>(std::move(axes));
}

// Raised from the progress of a sweep when Python has a signal to handle (Ctrl-C).
struct Interrupted {};

py::list sweep(py::object designs, py::object D, py::object R1, py::object R2, py::object L,
               py::object Lr, py::object G, py::object jobs, bool force) {
  const std::array<py::object, kInputCount> values = {D, R1, R2, L, Lr, G};
  std::unique_ptr<DesignList> list;
  unsigned threads = availableCores();
  try {
    if (!designs.is_none()) {
      for (const py::object& value : values) {
        if (!value.is_none()) {
          throw SweepInputError(
              "designs takes every input from its dicts: give no D ... G with it");
        }
      }
      list = designsFromDicts(designs);
    } else {
      list = designGrid(inputTexts(values, true));
    }
    const std::uint64_t count = list->size();
    if (count == 0) throw SweepInputError("no designs to run");
    if (count == UINT64_MAX) throw SweepInputError("more designs than can be counted");
    if (count > kMaxDesignsUnforced && !force) {
      throw SweepInputError(std::to_string(count) +
                            " designs: more than 10000000 run only with force=True");
    }
    if (!jobs.is_none()) {
      const long long wanted = py::isinstance<py::int_>(jobs) && !py::isinstance<py::bool_>(jobs)
                                   ? jobs.cast<long long>()
                                   : 0;
      if (wanted < 1 || wanted > 4096) {
        throw SweepInputError("jobs: '" + std::string(py::str(jobs)) +
                              "' is no number of threads (1 to 4096)");
      }
      threads = unsigned(wanted);
    }
  } catch (const SweepInputError& error) {
    throw py::value_error(error.what());
  }

  std::vector<DesignResult> results;
  results.reserve(std::size_t(std::min<std::uint64_t>(list->size(), 1u << 20)));
  SweepCallbacks callbacks;
  callbacks.result = [&](const DesignResult& result) { results.push_back(result); };
  callbacks.progress = [&](std::uint64_t) {
    py::gil_scoped_acquire held;
    if (PyErr_CheckSignals() != 0) throw Interrupted{};
  };
  bool interrupted = false;
  {
    py::gil_scoped_release released;
    try {
      runSweep(*list, lossTables(), threads, callbacks);
    } catch (const Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) throw py::error_already_set();
  py::list out;
  for (const DesignResult& result : results) out.append(resultDict(result));
  return out;
}

}  // namespace
}  // namespace hene

PYBIND11_MODULE(_core, module) {
  using namespace hene;
  module.doc() = "hene's designs: the computation of the command line, for Python";
  module.attr("__version__") = HENE_VERSION;
  module.attr("schema_version") = kJsonSchemaVersion;
  py::dict units;
  py::list keys;
  for (const bool given : {true, false}) {
    for (const DesignValue& value : designValues()) {
      if (value.given != given) continue;
      units[py::str(std::string(value.key))] = std::string(value.unit);
      keys.append(std::string(value.key));
    }
  }
  module.attr("units") = units;
  module.attr("keys") = py::tuple(keys);

  module.def("design", &design, py::arg("D") = py::none(), py::arg("R1") = py::none(),
             py::arg("R2") = py::none(), py::arg("L") = py::none(), py::arg("Lr") = py::none(),
             py::arg("G") = py::none());
  module.def("sweep", &sweep, py::arg("designs") = py::none(), py::kw_only(),
             py::arg("D") = py::none(), py::arg("R1") = py::none(), py::arg("R2") = py::none(),
             py::arg("L") = py::none(), py::arg("Lr") = py::none(), py::arg("G") = py::none(),
             py::arg("jobs") = py::none(), py::arg("force") = false);
}
