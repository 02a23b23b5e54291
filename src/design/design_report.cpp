#include "design/design_report.h"

#include <string_view>

#include "base/fault.h"
#include "base/number_format.h"
#include "design/design_fit.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene {

namespace {

// "D = 0.2 cm": a value with its unit, as a sentence quotes it.
std::string quote(std::string_view key, float value, std::string_view unit = "1") {
  std::string text = std::string(key) + " = " + shortest(value);
  if (unit != "1") text += " " + std::string(unit);
  return text;
}

std::string_view faultMeaning(int number) {
  switch (number) {
    case fault::invalidOperation:
      return "invalid operation";
    case fault::overflow:
      return "overflow";
    case fault::divisionByZero:
      return "division by zero";
    default:
      return "fault";
  }
}

std::string_view stageTitle(DesignStage stage) {
  switch (stage) {
    case DesignStage::Discharge:
      return "Discharge";
    case DesignStage::Resonator:
      return "Resonator";
    case DesignStage::Power:
      return "Power";
    case DesignStage::Electrics:
      return "Electrics";
  }
  return "Electrics";
}

const char* const kAnotherTry = "; a larger G or another resonator may do";

// The heading of a stage: its name, the resonator's verdict or the power's regime.
std::string stageHeading(DesignStage stage, const DesignResult& result, bool stopsHere,
                         bool reached) {
  std::string heading(stageTitle(stage));
  if (!reached) return heading + ": not reached";
  if (stopsHere) {
    heading += ": ";
    heading += verdictName(result.verdict);
  } else if (stage == DesignStage::Resonator) {
    heading += ": accepted";
  } else if (stage == DesignStage::Power) {
    heading += ": ";
    heading += regimeName(result);
  }
  return heading;
}

void appendValueLines(std::string& out, const DesignResult& result, DesignStage stage, bool given) {
  bool first = true;
  for (const DesignValue& value : designValues()) {
    if (value.stage != stage || value.given != given || !value.reached(result)) continue;
    std::string line = first ? (given ? "  given     " : "  computed  ") : std::string(12, ' ');
    first = false;
    line += value.key;
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    line += valueText(value, result);
    line.resize(std::max<std::size_t>(line.size() + 1, 40), ' ');
    if (value.unit != "1") line += value.unit;
    line.resize(std::max<std::size_t>(line.size() + 1, 47), ' ');
    line += value.meaning;
    out += line + '\n';
  }
}

// Words of `text` on lines of at most 79 columns, the first after `lead`, the
// others indented as far.
std::string wrapped(std::string_view lead, std::string_view text) {
  constexpr std::size_t kWidth = 79;
  std::string out(lead);
  const std::string indent(lead.size(), ' ');
  std::size_t column = lead.size();
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    if (column > lead.size() && column + 1 + word.size() > kWidth) {
      out += '\n' + indent;
      column = indent.size();
    } else if (column > lead.size()) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();  // bytes: close enough for the few non-ASCII signs
  }
  return out + '\n';
}

}  // namespace

std::string stopReason(const DesignResult& result) {
  const DesignInputs& in = result.inputs;
  const DesignState& s = result.state;
  switch (result.verdict) {
    case DesignVerdict::Accepted:
      return {};
    case DesignVerdict::DiameterRefused:
      return "no discharge search is tried for a bore diameter of " + quote("D", in.D, "cm") +
             ": it must lie between 0.0001 and 10000 cm";
    case DesignVerdict::NoDischargeOptimum:
      return "the search for maximum gain found no physical optimum for " + quote("D", in.D, "cm");
    case DesignVerdict::Unstable:
      return "the resonator is unstable: " + quote("g1·g2", float(double(s.g1) * s.g2)) + " (" +
             quote("g1", s.g1) + ", " + quote("g2", s.g2) +
             ") lies outside 0 ≤ g1·g2 < 1; change R1, R2 or Lr";
    case DesignVerdict::ModeTooLarge:
      return "the TEM00 beam is wider than the bore: its mean cross-section in the tube is " +
             quote("fillRatio", s.fillRatio) +
             " times the bore's; change the mirror radii or the resonator length";
    case DesignVerdict::RearBeamTooLarge:
      if (s.w0sq == 0) {
        return std::string("a mirror with g exactly 0 (") +
               (s.g1 == 0 ? quote("g1", s.g1) : quote("g2", s.g2)) +
               ") leaves the beam no waist, taken as a beam at the rear mirror wider than the "
               "bore; change the mirror radii or the resonator length";
      }
      return "the beam at the rear mirror is wider than the bore: " +
             quote("DpRear", s.DpRear, "cm") + " > " + quote("D", in.D, "cm") +
             "; change the mirror radii or the resonator length";
    case DesignVerdict::OutputBeamTooLarge:
      return "the beam at the output mirror is wider than the bore: " + quote("Dp", s.Dp, "cm") +
             " > " + quote("D", in.D, "cm") + "; change the mirror radii or the resonator length";
    case DesignVerdict::ConvexMirror: {
      std::string which;
      if (in.R1 < 0) which = quote("R1", in.R1, "m");
      if (in.R2 < 0) which += (which.empty() ? "" : ", ") + quote("R2", in.R2, "m");
      return "a convex mirror" + (which.empty() ? std::string() : " (" + which + ")") +
             ": the beam formulas would take the root of a negative number; the radii are "
             "those of concave mirrors";
    }
    case DesignVerdict::StabilityLimit:
      // In full: rounded to single precision the product would read 1.
      return "the resonator lies at the edge of stability: g1·g2 = " +
             shortest(double(s.g1) * s.g2) +
             " passes as below 1, yet a beam formula meets the root of a negative number; "
             "change the mirror radii or the resonator length";
    case DesignVerdict::LossOutOfRange:
      return "the diffraction loss of the resonator lies outside 0 to 100 %: beyond what the "
             "loss tables cover";
    case DesignVerdict::NoGeneration:
      return "no generation: the round-trip gain 2·Kmax·L = " +
             shortest(float((double(s.Kmax) * 2) * s.L)) +
             " does not exceed the TEM00 round-trip loss " + quote("loss00", s.loss00);
    case DesignVerdict::NoGenerationAtAnyT2:
      return "no generation at any output mirror transmission: the gain does not cover the "
             "cavity loss with " +
             quote("G", in.G, "%");
    case DesignVerdict::NegativeLoss:
      return quote("G", in.G, "%") +
             " makes the cavity loss negative: the resonator would amplify without any output "
             "coupling";
    case DesignVerdict::TooManyModes:
      return std::string("more longitudinal modes above threshold than the mode table holds") +
             kAnotherTry;
    case DesignVerdict::Unsettled:
      return std::string("the intensities of the longitudinal modes did not settle") + kAnotherTry;
    case DesignVerdict::Fault:
      return "arithmetic fault " + std::to_string(result.fault) + " (" +
             std::string(faultMeaning(result.fault)) + ") in the " +
             std::string(stageName(stoppingStage(result))) +
             " stage, where the dialogue ends with its fault report";
  }
  return {};
}

std::string designReport(const DesignResult& result) {
  const bool accepted = result.verdict == DesignVerdict::Accepted;
  std::string out = "Design ";
  bool firstInput = true;
  for (const DesignValue& value : designValues()) {
    if (!value.given) continue;
    if (!firstInput) out += ", ";
    firstInput = false;
    out += quote(value.key, float(value.read(result)), value.unit);
  }
  out += accepted ? ": accepted\n" : ": " + std::string(verdictName(result.verdict)) + '\n';

  const DesignStage stop = stoppingStage(result);
  for (const DesignStage stage : {DesignStage::Discharge, DesignStage::Resonator,
                                  DesignStage::Power, DesignStage::Electrics}) {
    const bool stopsHere = !accepted && stage == stop;
    const bool reached = accepted || int(stage) <= int(stop);
    out += '\n' + stageHeading(stage, result, stopsHere, reached) + '\n';
    if (!reached) continue;
    appendValueLines(out, result, stage, true);
    appendValueLines(out, result, stage, false);
    if (stopsHere) out += wrapped("  why       ", stopReason(result) + ".");
  }
  const std::string_view unbuildable = unbuildableReason(result.inputs);
  if (!unbuildable.empty()) {
    out += "\n" + wrapped("Not buildable: ", std::string(unbuildable) + " (" +
                                                 quote("L", result.inputs.L, "cm") + " > " +
                                                 quote("Lr", result.inputs.Lr, "cm") +
                                                 "); computed all the same, as the dialogue does.");
  }
  return out;
}

}  // namespace hene
