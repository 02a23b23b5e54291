/*
 * Writes a design's result as text to be read and words the reason it stopped. designReport first
 * gathers the value lines of every stage, because their widest value sets one column for the whole
 * text, then writes each stage's heading, table, reason and model blocks in order. stopReason
 * words the design's own verdict and hands over to the converged or physical model's wording where
 * that model gave it. Those two come back through powerStageReason for the verdicts they share
 * with the dialogue. Nothing is kept between calls.
 */
#include "design/design_report.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "base/number_format.h"
#include "design/design_fit.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene {

namespace {

// "D = 0.2 cm": a value with its unit, as a sentence quotes it.
std::string quote(std::string_view key, float value, std::string_view unit = "1") {
  // Takes a float so that the shortest digits are those of single precision: 0.2 is quoted as 0.2,
  // not as the longer double.
  std::string text = std::string(key) + " = " + shortest(value);
  // The unit "1" marks a pure number such as g1, which is quoted without a unit.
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

// Appended to a sentence that has no full stop yet; the callers that print a reason add the stop.
const char* const kAnotherTry = "; a larger G or another resonator may do";

// The heading of a stage: its name, the resonator's verdict or the power's regime.
std::string stageHeading(DesignStage stage, const DesignResult& result, bool stopsHere,
                         bool reached) {
  std::string heading(stageName(stage));
  // toupper is defined only for values of unsigned char, hence the cast of a char that may be
  // negative.
  heading[0] = char(std::toupper(static_cast<unsigned char>(heading[0])));
  if (!reached) return heading + ": not reached";
  // Tested before the regime: a power stage that stopped the design shows its verdict, since it
  // has no regime to name.
  if (stopsHere) {
    heading += ": ";
    heading += verdictName(result.verdict);
  } else if (stage == DesignStage::Resonator) {
    heading += ": accepted";
  } else if (stage == DesignStage::Power) {
    // The heading shows one regime although several models may have run: the dialogue's if its
    // power was reached, else the converged model's if it ran, else the physical model's.
    const bool multimode = result.reach.power            ? isMultimode(result.state)
                           : runsConverged(result.model) ? result.converged.power.multimode
                                                         : result.physical.power.power.multimode;
    heading += multimode ? ": multimode (TEM00 with TEM01)" : ": TEM00 (one transverse mode)";
  }
  return heading;
}

// The meaning only views the text of a designValues() row, so a line relies on that table staying
// alive; the other members are its own copies.
struct ValueLine {
  std::string lead, key, value, unit;
  std::string_view meaning;
};

// Columns counted in characters, not bytes: "µm".
std::size_t widthOf(std::string_view text) {
  std::size_t width = 0;
  // In UTF-8 every byte after the first of a character has the form 10xxxxxx and is not counted:
  // "µm" is three bytes but two columns wide.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return width;
}

void padTo(std::string& line, std::size_t column) {
  // At least one space is added even when the text already passes the column: at width 30 and
  // column 26 the sum is 31 - 30 = 1. This also keeps the unsigned difference from wrapping.
  line.append(std::max<std::size_t>(column, widthOf(line) + 1) - widthOf(line), ' ');
}

std::string shown(const DesignValue& value, const DesignResult& result, const NumberStyle& style) {
  // The exact style and constants use the same text as the CSV table, without rounding and without
  // scaling to percent.
  if (style.exact || value.constant) return valueText(value, result);
  const double number = value.read(result);
  // A share is stored as a fraction and scaled only for reading: 0.0337 becomes 3.37, and
  // valueLines puts the % beside it.
  return readableNumber(value.readInPercent ? 100 * number : number, style.digits,
                        NumberNotation::PlainUpTo17Digits);
}

std::vector<ValueLine> valueLines(const DesignResult& result, DesignStage stage, bool given,
                                  bool physical, const NumberStyle& style) {
  std::vector<ValueLine> lines;
  for (const DesignValue& value : designValues()) {
    // Values not reached are dropped before shown() reads them; the rest keep the order of the
    // table.
    if (value.stage != stage || value.given != given || value.physical != physical ||
        !value.reached(result))
      continue;
    const bool percent = value.readInPercent && !style.exact;
    lines.push_back(
        {lines.empty() ? (given ? "  given     " : "  computed  ") : std::string(12, ' '),
         std::string(value.key), shown(value, result, style),
         percent             ? "%"
         : value.unit == "1" ? ""
                             : std::string(value.unit),
         value.meaning});
  }
  return lines;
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
    // The 1 is the space before the word: from column 70 a word of 8 ends at 79 and stays, one of
    // 9 moves down. A word too long for any line is written whole, since a break comes only after
    // another word.
    if (column > lead.size() && column + 1 + word.size() > kWidth) {
      out += '\n' + indent;
      // Back at the indent, the column equals the lead's width again, which marks the line as
      // having no word yet.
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

std::string number(double value, const NumberStyle& style) {
  return style.exact ? shortest(value) : readableNumber(value, style.digits);
}

// The band the converged model's power drifts in, or why it has no power
// where the dialogue's power stage has one.
std::string convergedLines(const DesignResult& result, const NumberStyle& style) {
  const ConvergedResult& converged = result.converged;
  if (!converged.ran) return {};
  if (!converged.lases()) {
    // Without the dialogue this verdict is the design's own, and the report's "why" line gives the
    // reason; writing it here too would repeat it.
    if (!runsDialogue(result.model)) return {};  // the verdict tells it
    // Beside the dialogue the design's verdict is the dialogue's, so this line tells that the
    // converged model stopped and why.
    return wrapped("  converged ", std::string(verdictName(converged.verdict)) + ": " +
                                       convergedStopReason(result) + ".");
  }
  const ConvergedPower& power = converged.power;
  return wrapped("  drift     ",
                 number(power.driftMin, style) + " to " + number(power.driftMax, style) +
                     " mW as the modes drift (mean " + number(power.driftMean, style) + " mW)");
}

// A fault of one of the models in place of the power stage.
std::string modelFaultReason(int fault, std::string_view model) {
  return "arithmetic fault " + std::to_string(fault) + " (" + std::string(faultMeaning(fault)) +
         ") in the " + std::string(model) + " model";
}

// The reason the power stage gives for the same inputs and that verdict.
std::string powerStageReason(const DesignResult& result, DesignVerdict verdict) {
  // Asks stopReason about a copy that carries the other model's verdict. The model must be set to
  // the dialogue's: with the physical model alone, TooManyModes would otherwise lead back to
  // physicalStopReason and from there to here without end. Callers answer Fault and NotConverging
  // themselves, since the copy's own fault number belongs to the design's verdict.
  DesignResult alike = result;
  alike.verdict = verdict;
  alike.model = PowerModel::Dialogue;
  return stopReason(alike);
}

// Why the physical model gives no power, where it stops.
std::string physicalStopReason(const DesignResult& result) {
  const DesignInputs& in = result.inputs;
  switch (result.physical.verdict) {
    case DesignVerdict::NoPhysicalResonator:
      return "the tube is longer than the resonator (" + quote("L", in.L, "cm") + " > " +
             quote("Lr", in.Lr, "cm") + "): its ends cannot stand between the mirrors";
    case DesignVerdict::NoDischargeOptimum:
      return "no discharge gives the line a positive gain for " + quote("D", in.D, "cm");
    case DesignVerdict::NotConverging:
      // One verdict covers two loops that can fail to settle, the eigenmodes and the steady state;
      // the model's stop tells which.
      return result.physical.power.stop == PhysicalStop::EigenmodesUnsettled
                 ? "the resonator's eigenmodes did not settle within the node counts tried"
                 : "the steady state of the longitudinal modes did not settle within its "
                   "iterations";
    case DesignVerdict::Fault:
      return modelFaultReason(result.physical.fault, "physical");
    default:
      return powerStageReason(result, result.physical.verdict);
  }
}

// A stage's value lines in the text's columns.
std::string tableText(const std::vector<ValueLine>& lines, std::size_t valueWidth) {
  std::string out;
  for (const ValueLine& value : lines) {
    std::string line = value.lead + value.key;
    // The key starts after the lead of 12 and the value at column 26. With the least value width
    // of 13 the unit starts at column 40 and the meaning at 47.
    padTo(line, 26);
    line += value.value;
    padTo(line, 26 + valueWidth + 1);
    line += value.unit;
    padTo(line, 26 + valueWidth + 8);
    line += value.meaning;
    out += line + '\n';
  }
  return out;
}

// The physical model's block after a stage: its values there, its drift band
// after the power, and why it stops where it stops there.
std::string physicalBlock(const DesignResult& result, DesignStage stage,
                          const std::vector<ValueLine>& lines, std::size_t valueWidth,
                          const NumberStyle& style) {
  const PhysicalResult& physical = result.physical;
  if (!physical.ran) return {};
  // The verdict's table row names the stage it belongs to, so the model's stop appears after that
  // stage, even where the design itself went on.
  const bool stopsHere = !physical.lases() && verdictRow(physical.verdict).stage == stage;
  // No heading without something under it: the block is left out when the model neither has values
  // in this stage nor stops in it.
  if (lines.empty() && !stopsHere) return {};
  std::string heading(stageName(stage));
  heading[0] = char(std::toupper(static_cast<unsigned char>(heading[0])));
  std::string out = '\n' + heading + ", physical";
  if (stopsHere) out += ": " + std::string(verdictName(physical.verdict));
  out += '\n' + tableText(lines, valueWidth);
  if (stage == DesignStage::Resonator && physical.resonator()) {
    // The bore's diameter is in cm and the radius is shown in µm: D = 0.2 cm gives 1e4 · 0.2 / 2 =
    // 1000 µm.
    out += wrapped("  stops     ", "the bore, radius " +
                                       number(1e4 * double(result.inputs.D) / 2, style) +
                                       " µm, at each tube end");
  }
  if (stage == DesignStage::Power && physical.lases()) {
    const ConvergedPower& power = physical.power.power;
    out += wrapped("  drift     ",
                   number(power.driftMin, style) + " to " + number(power.driftMax, style) +
                       " mW as the modes drift (mean " + number(power.driftMean, style) + " mW)");
  }
  if (stopsHere) out += wrapped("  why       ", physicalStopReason(result) + ".");
  return out;
}

}  // namespace

// Words the converged model's own verdict, which may differ from the design's when the dialogue
// ran too. The verdicts it shares with the power stage take that stage's sentences.
std::string convergedStopReason(const DesignResult& result) {
  switch (result.converged.verdict) {
    case DesignVerdict::TooManyModes:
      return std::string(
                 "more than 200 longitudinal modes above threshold on one side of the "
                 "line centre: more than the converged model takes") +
             kAnotherTry;
    case DesignVerdict::NotConverging:
      return "the converged model's steady state of the longitudinal modes did not settle "
             "within its iterations";
    case DesignVerdict::Fault:
      return modelFaultReason(result.converged.fault, "converged");
    default:
      return powerStageReason(result, result.converged.verdict);
  }
}

// Words the design's verdict, quoting the figures that decided it. The text has no final full stop
// and is empty for an accepted design.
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
      // The product is formed in double precision and rounded once for display, so it is not the
      // product of two rounded figures.
      return "the resonator is unstable: " + quote("g1·g2", float(double(s.g1) * s.g2)) + " (" +
             quote("g1", s.g1) + ", " + quote("g2", s.g2) +
             ") lies outside 0 ≤ g1·g2 < 1; change R1, R2 or Lr";
    case DesignVerdict::ModeTooLarge:
      return "the TEM00 beam is wider than the bore: its mean cross-section in the tube is " +
             quote("fillRatio", s.fillRatio) +
             " times the bore's; change the mirror radii or the resonator length";
    case DesignVerdict::RearBeamTooLarge:
      // The same verdict has two causes. With no waist there is no beam size worth comparing with
      // the bore, so the sentence names the mirror whose g is 0 instead, the rear one first.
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
      // Both radii may be negative and are then joined, as in "R1 = -2 m, R2 = -5 m"; with neither
      // negative the bracket is left out.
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
      // The verdict has a different cause in each model, so the wording follows the one that gave
      // the design its verdict: the dialogue if it ran, then the converged model, then the
      // physical one.
      if (!runsDialogue(result.model) && runsConverged(result.model))
        return convergedStopReason(result);
      if (!runsDialogue(result.model)) return physicalStopReason(result);
      return std::string("more longitudinal modes above threshold than the mode table holds") +
             kAnotherTry;
    case DesignVerdict::Unsettled:
      return std::string("the intensities of the longitudinal modes did not settle") + kAnotherTry;
    case DesignVerdict::NoPower:
      return "the power stage gives " + quote("P", s.P, "mW") +
             ": a design of no output power does not lase; smaller parasitic losses G or "
             "another resonator may do";
    case DesignVerdict::NotConverging:
      return runsConverged(result.model) ? convergedStopReason(result) : physicalStopReason(result);
    case DesignVerdict::NoPhysicalResonator:
      return physicalStopReason(result);
    case DesignVerdict::Fault:
      return "arithmetic fault " + std::to_string(result.fault) + " (" +
             std::string(faultMeaning(result.fault)) + ") in the " +
             std::string(stageName(stoppingStage(result))) +
             " stage, where the dialogue ends with its fault report";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point to a
  // new verdict that has no sentence yet; such a verdict would get an empty reason.
  return {};
}

std::string designReport(const DesignResult& result, const NumberStyle& style) {
  const bool accepted = result.verdict == DesignVerdict::Accepted;
  std::string out = "Design ";
  bool firstInput = true;
  for (const DesignValue& value : designValues()) {
    if (!value.given) continue;
    if (!firstInput) out += ", ";
    firstInput = false;
    // The inputs are floats read through a double; the cast back lets quote find their short
    // digits again.
    out += quote(value.key, float(value.read(result)), value.unit);
  }
  out += accepted ? ": accepted\n" : ": " + std::string(verdictName(result.verdict)) + '\n';

  const DesignStage stop = stoppingStage(result);
  // One value column for the whole text, as wide as its widest value.
  std::vector<ValueLine> lines[std::size(kStages)], physicalLines[std::size(kStages)];
  // The least width of the value column; a longer value, as the exact style can give, widens it
  // for every stage alike.
  std::size_t valueWidth = 13;
  // The first pass only collects. The column's width depends on the lines of all stages and of the
  // physical model, so nothing can be written until they are known.
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    for (const bool physical : {false, true}) {
      for (const bool given : {true, false}) {
        // The lines belong to a temporary that lives as long as the loop, so they can be moved out
        // rather than copied.
        for (ValueLine& line : valueLines(result, kStages[i].stage, given, physical, style)) {
          valueWidth = std::max(valueWidth, widthOf(line.value));
          (physical ? physicalLines : lines)[i].push_back(std::move(line));
        }
      }
    }
  }
  for (std::size_t i = 0; i < std::size(kStages); ++i) {
    const DesignStage stage = kStages[i].stage;
    // The stopping stage counts only for a design that was not accepted.
    const bool stopsHere = !accepted && stage == stop;
    // A design of no power keeps the electrics' figures past its verdict's stage.
    const bool reached = accepted || int(stage) <= int(stop) ||
                         (stage == DesignStage::Electrics && result.reach.electrics);
    out += '\n' + stageHeading(stage, result, stopsHere, reached) + '\n';
    if (reached) {
      out += tableText(lines[i], valueWidth);
      if (stage == DesignStage::Power) out += convergedLines(result, style);
      if (stopsHere) out += wrapped("  why       ", stopReason(result) + ".");
    }
    // With the physical model alone, the stage where it stops already has its verdict and reason
    // above, from the design's own; the block would say them twice.
    if (runsDialogue(result.model) || runsConverged(result.model) || !stopsHere)
      out += physicalBlock(result, stage, physicalLines[i], valueWidth, style);
  }
  const std::string_view unbuildable = unbuildableReason(result.inputs);
  // Independent of the verdict: an accepted design gets this note too. With L = 60 cm and Lr = 50
  // cm it ends in "(L = 60 cm > Lr = 50 cm); computed all the same, as the dialogue does."
  if (!unbuildable.empty()) {
    out += "\n" + wrapped("Not buildable: ", std::string(unbuildable) + " (" +
                                                 quote("L", result.inputs.L, "cm") + " > " +
                                                 quote("Lr", result.inputs.Lr, "cm") +
                                                 "); computed all the same, as the dialogue does.");
  }
  return out;
}

}  // namespace hene
