/*
 * Carries values across the border between Python and the design code. On the way in, each input
 * becomes the text that the command line's reader expects, with bytes, bools and other unfit types
 * refused by keyword. On the way out, a result becomes a dict whose keys come from one shared
 * list, walked in the same order in which it was made. Failures leave as Python exceptions, and
 * throwIfInterrupted works with the header's withoutGil to bring a pending signal back to the
 * calling thread.
 */
#include "python_support.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "base/input_error.h"
#include "batch/input_units.h"
#include "batch/sweep_values.h"
#include "design/design_record.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene::python {

namespace {

// A computed value as stored (a float is exact as a double); an input as the
// decimal the record shows for it, the CSV's and the JSON's digits, so that
// 0.2 reads 0.2 and not 0.20000000298023224.
py::object numberOrNone(const DesignValue& value, const DesignResult& result) {
  // Asked before anything is read: a value the design did not reach becomes None.
  if (!value.reached(result)) return py::none();
  if (value.given) return py::float_(std::strtod(valueText(value, result).c_str(), nullptr));
  return py::float_(value.read(result));
}

py::object textOrNone(std::string_view text) {
  if (text.empty()) return py::none();
  return py::str(std::string(text));
}

// The keys, made once and shared by every dict: a sweep's million dicts then
// hold no million copies of "Kmax". Never freed: they live as long as the module.
const std::vector<py::object>& valueKeys() {
  // Held by pointer so that no destructor drops Python references at exit, when the interpreter
  // may already be gone.
  static const auto* keys = [] {
    auto* made = new std::vector<py::object>;
    // Inputs first, then computed values; resultDict finds its keys by counting through this same
    // order.
    for (const bool given : {true, false}) {
      for (const DesignValue& value : designValues()) {
        if (value.given != given) continue;
        // Interning returns a new reference, which is taken over here without another increment.
        made->push_back(py::reinterpret_steal<py::object>(
            PyUnicode_InternFromString(std::string(value.key).c_str())));
      }
    }
    return made;
  }();
  return *keys;
}

}  // namespace

// Copies the message piece by piece, with `at` marking what is already written. In "option --G:
// bad" the dashes are at 7 and the name ends at 10; "option " before them is dropped, which gives
// "G=" and then the rest, ": bad".
std::string pythonWords(const std::string& message) {
  std::string out;
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t dashes = message.find("--", at);
    if (dashes == std::string::npos) break;
    std::size_t end = dashes + 2;
    while (end < message.size() &&
           (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '-'))
      ++end;
    // Dashes with no name after them are plain punctuation and are copied as they stand.
    if (end == dashes + 2) {
      out.append(message, at, end - at);
      at = end;
      continue;
    }
    std::size_t lead = dashes;
    // Measured from `at`, so the look back cannot reach into text already written out.
    if (lead >= at + 7 && message.compare(lead - 7, 7, "option ") == 0) lead -= 7;
    out.append(message, at, lead - at);
    std::string keyword = message.substr(dashes + 2, end - dashes - 2);
    for (char& c : keyword) c = c == '-' ? '_' : c;
    out += keyword + "=";
    at = end;
  }
  return out + message.substr(std::min(at, message.size()));
}

std::string optionName(int input) { return "--" + std::string(kInputNames[std::size_t(input)]); }

std::string typeName(py::handle value) { return py::str(value.get_type().attr("__name__")); }

// Bytes are no text here: iterated, they would be numbers (b"0.2" as 48, 46, 50).
void refuseBytes(py::handle value, const std::string& name) {
  if (PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr()) ||
      PyMemoryView_Check(value.ptr())) {
    throw py::type_error(name + "=: a number or a text, not " + typeName(value));
  }
}

// The text a number or a text gives for an input: a Python float is taken as
// its repr, which reads back as the same number, and is then read as the
// command line reads it; an int or another number as str() writes it. In a
// sweep a sequence is a list.
std::string inputText(py::handle value, int input, bool sequenceAllowed) {
  const std::string name = std::string(kInputNames[std::size_t(input)]);
  if (py::isinstance<py::str>(value)) {
    try {
      return valuesInOwnUnit(value.cast<std::string>(), input);
    } catch (const InputError& error) {
      // This form, "option --G: ...", is the one pythonWords turns into "G=: ...".
      throw InputError("option " + optionName(input) + ": " + error.what());
    }
  }
  refuseBytes(value, name);
  // Must precede the int test below, which a bool would pass.
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(name + "=: a number or a text, not " + std::string(py::str(value)));
  }
  // Comes after the tests for str and bytes, which can be iterated too, and before the one for
  // __float__, which a NumPy array also has. Items are read with sequences disallowed, so a list
  // within a list raises TypeError.
  if (sequenceAllowed && py::isinstance<py::iterable>(value)) {
    std::string list;
    for (const py::handle item : value) {
      if (!list.empty()) list += ',';
      list += inputText(item, input, false);
    }
    return list;
  }
  if (py::isinstance<py::float_>(value)) {
    // Rebuilt as a plain float because a subclass, such as NumPy's float64, may have a repr of its
    // own that is not just the number.
    const double number = PyFloat_AsDouble(value.ptr());
    return answerText(std::string(py::repr(py::float_(number))));
  }
  // __float__ lets in number types such as Decimal, whose str() keeps their digits.
  if (py::isinstance<py::int_>(value) || py::hasattr(value, "__float__")) {
    return py::str(value);
  }
  throw py::type_error(name + "=: a number or a text, not " + typeName(value));
}

InputTexts inputTexts(const std::array<py::object, kInputCount>& values, bool sequenceAllowed) {
  InputTexts texts;
  for (int input = 0; input < kInputCount; ++input) {
    const py::object& value = values[std::size_t(input)];
    if (!value.is_none()) texts[std::size_t(input)] = inputText(value, input, sequenceAllowed);
  }
  return texts;
}

py::dict resultDict(const DesignResult& result) {
  py::dict dict;
  const std::vector<py::object>& keys = valueKeys();
  std::size_t key = 0;
  for (const bool given : {true, false}) {
    for (const DesignValue& value : designValues()) {
      if (value.given != given) continue;
      // The counter moves on even for a value this model does not write; otherwise each later
      // value would get its neighbour's key.
      const py::object& name = keys[key++];
      if (writtenFor(value, result.model)) dict[name] = numberOrNone(value, result);
    }
  }
  const DesignWords words = designWords(result);
  dict["model"] = std::string(words.model);
  dict["verdict"] = std::string(words.verdict);
  dict["stoppedAt"] = textOrNone(words.stoppedAt);
  dict["reason"] = textOrNone(words.reason);
  dict["regime"] = textOrNone(words.regime);
  dict["fault"] = words.fault ? py::object(py::int_(*words.fault)) : py::object(py::none());
  // Without the converged model these keys are absent, not None; the same goes for the physical
  // ones below.
  if (words.converged) {
    dict["verdictc"] = textOrNone(words.verdictc);
    dict["regimec"] = textOrNone(words.regimec);
    dict["faultc"] = words.faultc ? py::object(py::int_(*words.faultc)) : py::object(py::none());
  }
  if (words.physical) {
    dict["verdicth"] = textOrNone(words.verdicth);
    dict["regimeh"] = textOrNone(words.regimeh);
    dict["faulth"] = words.faulth ? py::object(py::int_(*words.faulth)) : py::object(py::none());
  }
  dict["buildable"] = words.buildable;
  dict["whyNotBuildable"] = textOrNone(words.whyNotBuildable);
  return dict;
}

py::list resultList(const std::vector<DesignResult>& results) {
  py::list list;
  for (const DesignResult& result : results) list.append(resultDict(result));
  return list;
}

py::object floatOrNone(bool known, double value) {
  return known ? py::object(py::float_(value)) : py::object(py::none());
}

void raiseOSError(int error, const std::string& reason, const std::string& path) {
  // Python unpacks the tuple into the exception's arguments and picks the subclass by errno, such
  // as FileNotFoundError for ENOENT.
  PyErr_SetObject(PyExc_OSError, py::make_tuple(error, reason, path).ptr());
  throw py::error_already_set();
}

void openPythonOutput(std::optional<ReplacingFile>& file, const std::string& path) {
  file.emplace(path);
  if (!file->ok()) {
    // Error and reason are copied out first, since reset destroys the object they come from.
    const int error = file->error();
    const std::string reason = file->reason();
    file.reset();
    raiseOSError(error, reason, path);
  }
}

PowerModel modelNamed(const py::object& model) {
  if (model.is_none()) return PowerModel::Dialogue;
  const std::string name = py::str(model);
  const std::optional<PowerModel> named = powerModelNamed(name);
  if (!named)
    throw py::value_error("model: '" + name +
                          "' is no model: dialogue, converged, both, physical or all");
  return *named;
}

void throwIfInterrupted() {
  // Called while the GIL is released, so it is taken back for the check. A handler that raises
  // leaves its exception pending on this thread; Interrupted carries nothing itself and just
  // unwinds to withoutGil, which raises what is pending.
  py::gil_scoped_acquire held;
  if (PyErr_CheckSignals() != 0) throw Interrupted{};
}

}  // namespace hene::python
