/*
 * Turns a design's result into one CSV row and builds the header line that goes with it. Headers
 * and rows come from separate functions that walk the same columns in the same order, so a column
 * added on one side has to be added at the same place on the other. Wider tables grow from the
 * basic row: its closing newline is taken off, blocks of cells that bring their own leading comma
 * are appended, and the newline is put back. A value the run did not reach leaves an empty cell,
 * which keeps later columns in place.
 */
#include "design/result_csv.h"

#include "base/number_format.h"
#include "design/design_fit.h"
#include "design/design_record.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene {

namespace {

void cell(std::string& out, float value, bool reached) {
  // The comma goes out even for an unreached value; without it the rest of the row would shift
  // left.
  out.push_back(',');
  if (reached) appendShortest(out, value);
}

// A value of the record the columns before buildable leave out (the
// converged figures have their own place after it).
bool amongTheRest(const DesignValue& value) {
  if (value.converged || value.physical) return false;
  // The added comma lets the first column match like the others, and the delimiters on both sides
  // make the match whole-name: "P" is found as ",P," and not inside ",Pn,". The last column,
  // "fault", is followed by a newline instead, hence the second search.
  const std::string header = "," + csvHeader();
  return header.find("," + std::string(value.key) + ",") == std::string::npos &&
         header.find("," + std::string(value.key) + "\n") == std::string::npos;
}

// A text cell as RFC 4180 quotes it: in quotes, each quote doubled, where it
// holds a comma, a quote or a line break.
void appendTextCell(std::string& out, std::string_view text) {
  out.push_back(',');
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(text);
    return;
  }
  // For example, the text a "b", c becomes "a ""b"", c".
  out.push_back('"');
  for (const char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

std::string csvHeader() {
  return "D,R1,R2,L,Lr,G,p,delta,Ir,Kmax,verdict,g1,g2,fresnelNumber,Dp,theta,loss00,loss01,"
         "regime,P,T2,N,Utr,Pn,efficiency,Fk,fault\n";
}

void appendCsvRow(std::string& out, const DesignResult& result) {
  const DesignState& s = result.state;
  const DesignReach& reach = result.reach;
  const DesignInputs& in = result.inputs;
  // The first cell has no comma before it, so it bypasses cell().
  appendShortest(out, in.D);
  // The inputs are known however early the run stopped, so they are always written.
  for (const float input : {in.R1, in.R2, in.L, in.Lr, in.G}) cell(out, input, true);
  for (const float value : {s.p, s.delta, s.Ir, s.Kmax}) cell(out, value, reach.discharge);
  out.push_back(',');
  out.append(verdictName(result.verdict));
  cell(out, s.g1, reach.g1);
  cell(out, s.g2, reach.gParameters);
  cell(out, s.fresnelNumber, reach.fresnel);
  cell(out, s.Dp, reach.beam);
  cell(out, s.theta, reach.theta);
  cell(out, s.loss00, reach.loss00);
  cell(out, s.loss01, reach.results);
  out.push_back(',');
  out.append(regimeName(result));
  for (const float value : {s.P, s.T2, s.N}) cell(out, value, reach.power);
  cell(out, s.Utr, reach.electrics);
  cell(out, s.Pn, reach.electrics);
  // Written only if both stages were reached; a run of the physical model alone leaves it empty,
  // since reach.power stays false there.
  cell(out, s.efficiency, reach.electrics && reach.power);
  out.push_back(',');
  if (reach.electrics) appendShortest(out, result.Fk);
  out.push_back(',');
  if (result.verdict == DesignVerdict::Fault) out += std::to_string(result.fault);
  out.push_back('\n');
}

namespace {

// The columns the studies add beside a design's that carry a unit: the
// clearance Lr - L and the 5th percentile of P over the tolerance samples.
// (margin, yield, feasible, ... are plain numbers or words.)
struct ColumnUnit {
  std::string_view name, unit;
};
constexpr ColumnUnit kStudyColumnUnits[] = {{"clearance", "cm"}, {"P05", "mW"}};

}  // namespace

std::string withUnits(const std::string& header) {
  std::string out;
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find_first_of(",\n", start);
    // A last name without a newline after it still gets its unit, and no delimiter is then added.
    if (end == std::string::npos) end = header.size();
    const std::string_view name(header.data() + start, end - start);
    out.append(name);
    for (const DesignValue& value : designValues()) {
      // The unit "1" marks a plain number, which gets no bracket. A name found in neither list
      // passes through unchanged, while "P05" becomes "P05[mW]".
      if (value.key == name && value.unit != "1") out += "[" + std::string(value.unit) + "]";
    }
    for (const ColumnUnit& column : kStudyColumnUnits) {
      if (column.name == name) out += "[" + std::string(column.unit) + "]";
    }
    if (end < header.size()) out.push_back(header[end]);
    start = end + 1;
  }
  return out;
}

std::string csvHeaderWith(const std::string& extraHeader) {
  std::string header = csvHeader();
  // Drops the newline so that the extra names continue the same line; extraHeader must therefore
  // start with a comma, as ",buildable" does.
  header.pop_back();
  return header + extraHeader + "\n";
}

void appendCsvRowWith(std::string& out, const DesignResult& result, const std::string& extraCells) {
  appendCsvRow(out, result);
  // Removes just the newline appendCsvRow has added, so rows already in out stay as they were.
  out.pop_back();
  out += extraCells;
  out.push_back('\n');
}

std::string buildableCsvHeader() { return csvHeaderWith(",buildable"); }

std::string buildableCell(const DesignResult& result) {
  const std::string_view reason = unbuildableReason(result.inputs);
  return reason.empty() ? ",true" : ",false (" + std::string(reason) + ")";
}

void appendBuildableCsvRow(std::string& out, const DesignResult& result) {
  appendCsvRowWith(out, result, buildableCell(result));
}

namespace {

// A model's columns: its verdict and regime, then the values it marks.
std::string modelCsvHeader(bool model(const DesignValue&), char suffix) {
  // The suffix is added to these two names only; the values' keys are used as they stand.
  std::string header = ",verdict" + std::string(1, suffix) + ",regime" + std::string(1, suffix);
  for (const DesignValue& value : designValues()) {
    if (model(value)) header += "," + std::string(value.key);
  }
  return header;
}

std::string modelCells(const DesignResult& result, bool model(const DesignValue&),
                       std::string_view verdict, std::string_view regime) {
  std::string cells = ",";
  cells += verdict;
  cells += ",";
  cells += regime;
  for (const DesignValue& value : designValues()) {
    if (!model(value)) continue;
    cells.push_back(',');
    // Same loop and filter as in modelCsvHeader, with the comma outside the test, so the cells
    // line up with the names.
    if (value.reached(result)) cells += valueText(value, result);
  }
  return cells;
}

bool isConverged(const DesignValue& value) { return value.converged; }
bool isPhysical(const DesignValue& value) { return value.physical; }

}  // namespace

std::string convergedCsvHeader(PowerModel model) {
  // An empty text adds no columns when joined on. The cells test result.model in the same way, so
  // header and rows agree only if the header is built for the model the designs were run with.
  if (!runsConverged(model)) return {};
  return modelCsvHeader(isConverged, 'c');
}

std::string convergedCells(const DesignResult& result) {
  if (!runsConverged(result.model)) return {};
  return modelCells(result, isConverged, convergedVerdictName(result), convergedRegimeName(result));
}

std::string physicalCsvHeader(PowerModel model) {
  if (!runsPhysical(model)) return {};
  return modelCsvHeader(isPhysical, kPhysicalSuffix);
}

std::string physicalCells(const DesignResult& result) {
  if (!runsPhysical(result.model)) return {};
  return modelCells(result, isPhysical, physicalVerdictName(result), physicalRegimeName(result));
}

std::string recordCsvHeader(PowerModel model) {
  std::string header;
  for (const DesignValue& value : designValues()) {
    if (amongTheRest(value)) header += "," + std::string(value.key);
  }
  // faulth comes last, and designCsvHeader puts the physical block right after it, so a table for
  // "both" is the beginning of the one for "all", apart from the model's name.
  return header + ",model,stoppedAt,reason,whyNotBuildable" +
         (runsConverged(model) ? ",faultc" : "") + (runsPhysical(model) ? ",faulth" : "");
}

std::string recordCells(const DesignResult& result) {
  std::string cells;
  for (const DesignValue& value : designValues()) {
    if (!amongTheRest(value)) continue;
    cells.push_back(',');
    if (value.reached(result)) cells += valueText(value, result);
  }
  const DesignWords words = designWords(result);
  for (const std::string_view text :
       {words.model, words.stoppedAt, std::string_view(words.reason), words.whyNotBuildable}) {
    // These are free texts that may hold commas, so they go through the quoting.
    appendTextCell(cells, text);
  }
  // The comma depends on the model and the number on there being a fault: a converged run without
  // one still gets its empty cell under faultc.
  if (words.converged) {
    cells.push_back(',');
    if (words.faultc) cells += std::to_string(*words.faultc);
  }
  if (words.physical) {
    cells.push_back(',');
    if (words.faulth) cells += std::to_string(*words.faulth);
  }
  return cells;
}

std::string designCsvHeader(PowerModel model) {
  return csvHeaderWith(",buildable" + convergedCsvHeader(model) + recordCsvHeader(model) +
                       physicalCsvHeader(model));
}

void appendDesignCsvRow(std::string& out, const DesignResult& result) {
  // The blocks must be joined in the order designCsvHeader uses: buildable, converged, record,
  // physical.
  appendCsvRowWith(
      out, result,
      buildableCell(result) + convergedCells(result) + recordCells(result) + physicalCells(result));
}

}  // namespace hene
