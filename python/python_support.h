#pragma once
// What the functions of hene._core share: the texts that
// Python values give for the inputs, a design as a dict, and Ctrl-C while the
// designs run without the GIL.

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "batch/input_texts.h"
#include "design/power_model.h"
#include "files/replacing_file.h"

namespace hene {

class DesignList;
struct DesignResult;
struct DesignRunCallbacks;

namespace python {

namespace py = pybind11;

// "--D" ... "--G".
std::string optionName(int input);

// A message of the command line in Python's words: each option named as its
// keyword ("option --G: ..." as "G=: ...", "--tol-D" as "tol_D=").
std::string pythonWords(const std::string& message);

// The text a Python value gives for an input (named in a TypeError): a text
// as it is, a float as its repr (written so that an answer reads it:
// answerText, batch/sweep_values.h), which the command line then reads as a typed answer,
// rounding it to single precision; an int as str() writes it. With
// sequenceAllowed a sequence of those is a list ("0.5,1,2"); bytes are none.
std::string inputText(py::handle value, int input, bool sequenceAllowed);
// The type's name, for a TypeError.
std::string typeName(py::handle value);
// Throws TypeError, naming `name`, for bytes, a bytearray or a memoryview.
void refuseBytes(py::handle value, const std::string& name);

// None: not given.
InputTexts inputTexts(const std::array<py::object, kInputCount>& values, bool sequenceAllowed);

// The inputs and every computed value (None where not reached), the verdict,
// stoppedAt, reason, regime and fault: the keys of the JSON.
py::dict resultDict(const DesignResult& result);
py::list resultList(const std::vector<DesignResult>& results);

// A float, or None where not known.
py::object floatOrNone(bool known, double value);

// The temporary file of an output at `path`, made now; OSError with the
// system's errno, its words and the path when it cannot be (a folder, a
// folder that does not exist, one that cannot be written).
void openPythonOutput(std::optional<ReplacingFile>& file, const std::string& path);
// OSError(error, reason, path): what Python's own open() raises.
[[noreturn]] void raiseOSError(int error, const std::string& reason, const std::string& path);

// model=: "dialogue" (also for None), "converged", "both", "physical" or
// "all"; ValueError else.
PowerModel modelNamed(const py::object& model);

// What a design's dict takes at the peak of a sweep's list of them, measured
// (CPython 3.11, 64 bits), for refusing a list that memory cannot hold.
inline constexpr std::uint64_t kBytesPerDesignDict = 2600;

// Thrown from a progress callback, on the thread that released the GIL, when
// Python has a signal to handle; catch it once the GIL is back and raise
// py::error_already_set.
struct Interrupted {};
void throwIfInterrupted();

// Runs `run` without the GIL, so that Python's other threads go on meanwhile,
// and returns what it returns; an Interrupted from it raises the pending
// Python exception (KeyboardInterrupt) once the GIL is back.
template <typename Run>
auto withoutGil(Run run) {
  using Result = decltype(run());
  bool interrupted = false;
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
  {
    py::gil_scoped_release released;
    try {
      if constexpr (std::is_void_v<Result>) {
        run();
      } else {
        result.emplace(run());
      }
    } catch (const Interrupted&) {
      interrupted = true;
    }
  }
  if (interrupted) throw py::error_already_set();
  if constexpr (!std::is_void_v<Result>) return std::move(*result);
}

}  // namespace python
}  // namespace hene
