#pragma once
// The table of a sweep: one CSV line per design. Every stored value is written
// in the fewest digits that read back as the same float; the cells of a stage
// the design did not reach are empty.

#include <string>

namespace hene {

struct DesignResult;

// The header line, with its newline.
std::string csvHeader();

// Appends the design's line, with its newline.
void appendCsvRow(std::string& out, const DesignResult& result);

// A header line in its second form, each value's unit after its name in
// brackets ("P[mW]", "G[%]"); names without a unit stay as they are.
std::string withUnits(const std::string& header);

// The same header and line with further cells: `extraHeader` is ",name,...",
// `extraCells` ",value,...".
std::string csvHeaderWith(const std::string& extraHeader);
void appendCsvRowWith(std::string& out, const DesignResult& result, const std::string& extraCells);

// The table of hene design and hene sweep: the columns above and, after them,
// buildable: "true", or "false" with the reason in parentheses.
std::string buildableCsvHeader();
void appendBuildableCsvRow(std::string& out, const DesignResult& result);
// The buildable cell alone, with its leading comma.
std::string buildableCell(const DesignResult& result);

}  // namespace hene
