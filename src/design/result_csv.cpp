#include "design/result_csv.h"

#include <charconv>

#include "design/design_fit.h"
#include "design/design_run.h"

namespace hene {

namespace {

template <typename Number>
void appendNumber(std::string& out, Number value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void cell(std::string& out, float value, bool reached) {
  out.push_back(',');
  if (reached) appendNumber(out, value);
}

}  // namespace

void appendShortest(std::string& out, float value) { appendNumber(out, value); }
void appendShortest(std::string& out, double value) { appendNumber(out, value); }
void appendShortest(std::string& out, int value) { appendNumber(out, value); }

std::string csvHeader() {
  return "D,R1,R2,L,Lr,G,p,delta,Ir,Kmax,verdict,g1,g2,fresnelNumber,Dp,theta,loss00,loss01,"
         "regime,P,T2,N,Utr,Pn,efficiency,Fk,fault\n";
}

void appendCsvRow(std::string& out, const DesignResult& result) {
  const DesignState& s = result.state;
  const DesignReach& reach = result.reach;
  const DesignInputs& in = result.inputs;
  appendNumber(out, in.D);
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
  if (reach.power) out.append(isMultimode(s) ? "multimode" : "single-mode");
  for (const float value : {s.P, s.T2, s.N}) cell(out, value, reach.power);
  for (const float value : {s.Utr, s.Pn, s.efficiency}) cell(out, value, reach.electrics);
  out.push_back(',');
  if (reach.electrics) appendNumber(out, result.Fk);
  out.push_back(',');
  if (result.verdict == DesignVerdict::Fault) appendNumber(out, result.fault);
  out.push_back('\n');
}

std::string csvHeaderWith(const std::string& extraHeader) {
  std::string header = csvHeader();
  header.pop_back();
  return header + extraHeader + "\n";
}

void appendCsvRowWith(std::string& out, const DesignResult& result, const std::string& extraCells) {
  appendCsvRow(out, result);
  out.pop_back();
  out += extraCells;
  out.push_back('\n');
}

std::string buildableCsvHeader() { return csvHeaderWith(",buildable"); }

bool isResultColumn(std::string_view name) {
  static const std::string header = buildableCsvHeader() + "evaluation,evaluations,sample,seed,";
  std::string_view rest = header;
  for (int input = 0; input < kInputCount; ++input) rest.remove_prefix(rest.find(',') + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of(",\n");
    if (rest.substr(0, end) == name) return true;
    rest.remove_prefix(end + 1);
  }
  return false;
}

std::string buildableCell(const DesignResult& result) {
  const std::string_view reason = unbuildableReason(result.inputs);
  return reason.empty() ? ",true" : ",false (" + std::string(reason) + ")";
}

void appendBuildableCsvRow(std::string& out, const DesignResult& result) {
  appendCsvRowWith(out, result, buildableCell(result));
}

}  // namespace hene
