#pragma once
// hene.sweep(columns=True): the columns filled as the results come, with no
// dict per design, its keys in the order of a design's dict. A number column
// is a bytearray with its type code: "f" for the stored single-precision
// values and "d" for the doubles (NaN where the design stopped before one),
// "i" for a fault's int32 (0 for none), "?" for buildable's bytes 0 and 1;
// a text column a bytearray of UCS-4 characters as wide as its longest text,
// with that width. NumPy takes them as they are.
// MemoryError, before any work, for more designs than memory holds so; and
// should memory run out all the same, MemoryError too.

#include <pybind11/pybind11.h>

#include "design/power_model.h"

namespace hene {

class DesignList;

namespace python {

// The GIL is released while the designs run; Ctrl-C raises KeyboardInterrupt.
// The converged model's columns (its doubles, verdictc, regimec, faultc) are
// there where `model` computes it, the physical model's (verdicth, ...) likewise.
pybind11::dict sweepColumns(const DesignList& designs, unsigned threads, PowerModel model);

}  // namespace python
}  // namespace hene
