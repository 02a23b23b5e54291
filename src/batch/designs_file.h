#pragma once
// A designs file: CSV with a header naming the columns D, R1, R2, L, Lr and G
// (each once, in any order), then one design per line. Other columns are
// read past, so that every table the program writes reads back as its
// designs. Blank lines, and lines that open with # before the header, are
// skipped; a cell may be blank-padded or quoted (RFC 4180) and carry a unit
// (2mm), a column name the unit of its cells (D[mm]); a UTF-8 byte-order
// mark (as spreadsheets save) may open the file. The file is untrusted: a line is
// at most kMaxDesignsLine bytes and the file at most kMaxDesignsInFile
// designs, so memory stays bounded whatever it holds.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_list.h"

namespace hene {

inline constexpr std::size_t kMaxDesignsLine = std::size_t{64} * 1024;
inline constexpr std::size_t kMaxDesignsInFile = 10'000'000;
inline constexpr std::size_t kDesignsBlockBytes = 8u << 20;

// The cells of a line as RFC 4180 has them, blanks around a cell dropped: a
// quoted cell may hold commas, and "" in it is one quote (a line break in a
// cell is not taken). A quoted cell with a doubled quote is unescaped into
// `unescaped`, which the views then point into, until the next call. Throws
// InputError (without the line's place) for a quote left open or text after
// a closing quote.
std::vector<std::string_view> splitCsvCells(std::string_view line,
                                            std::vector<std::string>& unescaped);

// Throws InputError, with the file name and line number, on an unknown,
// missing or repeated column, a row of the wrong length, a cell that is no
// number a user could type at the prompt, a line that is too long, or too
// many designs; the first mistake in the file's order. The designs are parsed
// on up to `jobs` threads, `blockBytes` of the file at a time (at least one
// line longer than allowed). `maxDesigns` and `blockBytes` are for tests.
DesignTable readDesignsFile(std::istream& in, std::string_view fileName,
                            std::size_t maxDesigns = kMaxDesignsInFile, unsigned jobs = 1,
                            std::size_t blockBytes = kDesignsBlockBytes);

}  // namespace hene
