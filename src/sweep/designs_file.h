#pragma once
// A designs file: CSV with a header naming the columns D, R1, R2, L, Lr and G
// (each once, in any order), then one design per line. Blank lines are
// skipped; a cell may be blank-padded or quoted.

#include <istream>
#include <string_view>

#include "sweep/design_list.h"

namespace hene {

// Throws SweepInputError, with the file name and line number, on an unknown,
// missing or repeated column, a row of the wrong length, or a cell that is no
// number a user could type at the prompt.
DesignTable readDesignsFile(std::istream& in, std::string_view fileName);

}  // namespace hene
