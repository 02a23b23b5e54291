#pragma once
// The table of a sweep: one CSV line per design. Every stored value is written
// in the fewest digits that read back as the same float; the cells of a stage
// the design did not reach are empty.

#include <string>

#include "design/power_model.h"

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

// The converged model's columns, each with its leading comma: its verdict
// (verdictc) and regime (regimec), then its figures (Pc ... efficiencyc).
// Empty for a model without them.
std::string convergedCsvHeader(PowerModel model);
std::string convergedCells(const DesignResult& result);

// The rest of a design's record, each with its leading comma: the values
// the columns above leave out, in the order of the values table (w0sq, w0,
// z1, ...), then model, stoppedAt, reason and whyNotBuildable, a text quoted
// as RFC 4180 quotes it where it holds a comma, faultc with the converged
// model and faulth with the physical.
std::string recordCsvHeader(PowerModel model);
std::string recordCells(const DesignResult& result);

// The physical model's columns likewise: verdicth, regimeh, then its figures
// (ph ... efficiencyh).
std::string physicalCsvHeader(PowerModel model);
std::string physicalCells(const DesignResult& result);

// The table of hene design and hene sweep for a run of `model`: the buildable
// table, where the run computes them the converged model's columns, then the
// rest of the record, so that the table has every field of the JSON object,
// and last the physical model's columns where it runs.
std::string designCsvHeader(PowerModel model);
void appendDesignCsvRow(std::string& out, const DesignResult& result);

}  // namespace hene
