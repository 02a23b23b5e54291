#pragma once
// What the functions of hene._core share: the loss tables, the texts that
// Python values give for the inputs, a design as a dict, and Ctrl-C while the
// designs run without the GIL.

#include <pybind11/pybind11.h>

#include <array>
#include <string>

#include "batch/input_texts.h"

namespace hene {

struct DesignResult;
struct LossTables;

namespace python {

namespace py = pybind11;

// Loaded once; every thread only reads them.
const LossTables& lossTables();

// "--D" ... "--G".
std::string optionName(int input);

// The text a Python value gives for an input (named in a TypeError): a text
// as it is, a number as str() writes it, which reads back as the same number
// and is then read as the command line reads it. With sequenceAllowed a
// sequence of those is a list ("0.5,1,2").
std::string inputText(py::handle value, int input, bool sequenceAllowed);
// None: not given.
InputTexts inputTexts(const std::array<py::object, kInputCount>& values, bool sequenceAllowed);

// The inputs and every computed value (None where not reached), the verdict,
// stoppedAt, reason, regime and fault: the keys of the JSON.
py::dict resultDict(const DesignResult& result);

// Thrown from a progress callback, on the thread that released the GIL, when
// Python has a signal to handle; catch it once the GIL is back and raise
// py::error_already_set.
struct Interrupted {};
void throwIfInterrupted();

}  // namespace python
}  // namespace hene
