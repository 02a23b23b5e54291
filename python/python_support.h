#pragma once
// What the functions of hene._core share: the texts that
// Python values give for the inputs, a design as a dict, and Ctrl-C while the
// designs run without the GIL.

#include <pybind11/pybind11.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/input_texts.h"

namespace hene {

class DesignList;
struct DesignResult;
struct SweepCallbacks;

namespace python {

namespace py = pybind11;

// "--D" ... "--G".
std::string optionName(int input);

// A message of the command line in Python's words: each option named as its
// keyword ("option --G: ..." as "G=: ...", "--tol-D" as "tol_D=").
std::string pythonWords(const std::string& message);

// The text a Python value gives for an input (named in a TypeError): a text
// as it is, a float as its repr (written so that an answer reads it:
// batch/answer_text.h), which the command line then reads as a typed answer,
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

// The texts of a result, empty where the dict has None: the one source of the
// dict's and the columns' texts.
struct ResultTexts {
  std::string_view verdict, stoppedAt;
  std::string reason;
  std::string_view regime;
};
ResultTexts resultTexts(const DesignResult& result);

// What a design's dict takes at the peak of a sweep's list of them, measured
// (CPython 3.11, 64 bits), for refusing a list that memory cannot hold.
inline constexpr std::uint64_t kBytesPerDesignDict = 2600;

// Thrown from a progress callback, on the thread that released the GIL, when
// Python has a signal to handle; catch it once the GIL is back and raise
// py::error_already_set.
struct Interrupted {};
void throwIfInterrupted();

// Runs the designs without the GIL; Ctrl-C raises KeyboardInterrupt.
void runWithoutGil(const DesignList& designs, unsigned threads, SweepCallbacks& callbacks);

}  // namespace python
}  // namespace hene
