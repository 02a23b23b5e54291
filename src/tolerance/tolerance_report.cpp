/*
 * Turns a finished ToleranceSummary into text for the user and data for a histogram. The summary
 * must have been through SampleTally::finish(), because the extremes, mean and quantiles read here
 * are set there. The report goes from the nominal design through the tolerances and sample counts
 * to the sensitivities, while the histogram works from the lasing powers alone. Cases without a
 * result, such as a nominal design that does not lase, are put in words instead of printing zeros.
 */
#include "tolerance/tolerance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/number_format.h"
#include "optimize/power_figures.h"

namespace hene {

namespace {

std::string unitOf(int input) { return std::string(kInputs[std::size_t(input)].unit); }

std::string printed(const char* format, double value) {
  char text[64];
  // snprintf cuts the text at 63 characters instead of running past the buffer.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string general(double value) { return readableNumber(value, 6); }

std::string percent(double share) { return printed("%.1f", 100 * share); }

// "180 of 200 (90.0 %, 95 % interval 85.1 to 93.4 %)".
std::string share(std::uint64_t part, std::uint64_t whole) {
  // With no samples the interval is all zeros, so this prints 0 of 0 without a division by zero.
  const ShareInterval interval = wilsonInterval(part, whole);
  return std::to_string(part) + " of " + std::to_string(whole) + " (" + percent(interval.share) +
         " %, 95 % interval " + percent(interval.low) + " to " + percent(interval.high) + " %)";
}

// "min 1, 5 % 1.2, 50 % 2, max 3" of the known values.
std::string spread(std::vector<float> values) {
  // The front, back and quantile reads below need at least one value. The vector is taken by value
  // because it is sorted here.
  if (values.empty()) return "none known";
  std::sort(values.begin(), values.end());
  return "min " + general(values.front()) + ", 5 % " + general(quantile(values, 0.05)) + ", 50 % " +
         general(quantile(values, 0.5)) + ", max " + general(values.back());
}

}  // namespace

std::vector<PlotMark> powerMarks(const ToleranceSummary& summary) {
  std::vector<PlotMark> marks = {{summary.p5, "5 %", "#c0392b"}, {summary.p95, "95 %", "#c0392b"}};
  // Without lasing there is no nominal power to mark.
  if (summary.nominalLases) marks.push_back({summary.nominal.state.P, "nominal", "#2e8b57"});
  return marks;
}

// Counts the lasing powers in bins of equal width from minP to maxP. When all powers are equal, or
// there are none, the range is empty and a single bin centred on minP takes them.
std::pair<std::string, double> powerHistogram(const ToleranceSummary& summary) {
  const std::size_t n = summary.lasingPowers.size();
  const double lo = summary.minP, hi = summary.maxP;
  // The bin count is the square root of the number of powers, rounded up and held to 1 to 40: 200
  // powers give 15 bins, and from 1522 on there are 40.
  const std::size_t bins =
      hi > lo ? std::clamp<std::size_t>(std::size_t(std::ceil(std::sqrt(double(n)))), 1, 40) : 1;
  // An empty range would give a width of 0, so the bin gets 0.1 % of the value, and no less than
  // 1e-6 for powers at or near 0.
  const double width = hi > lo ? (hi - lo) / double(bins) : std::max(1e-3 * std::fabs(lo), 1e-6);
  std::vector<std::uint64_t> counts(bins, 0);
  for (const double P : summary.lasingPowers) {
    // The largest power falls exactly on the upper edge and would index one past the end. From 0
    // to 10 in 5 bins the width is 2, so 10 gives 5 and is put in bin 4.
    const std::size_t bin = hi > lo ? std::min(bins - 1, std::size_t((double(P) - lo) / width)) : 0;
    ++counts[bin];
  }
  std::string data;
  for (std::size_t bin = 0; bin < bins; ++bin) {
    // The half puts the point in the middle of its bin: with lo 0 and width 2 the first centre is
    // 1.
    const double centre = hi > lo ? lo + (double(bin) + 0.5) * width : lo;
    data += printed("%.9g", centre) + ' ' + std::to_string(counts[bin]) + '\n';
  }
  return {data, width};
}

std::string toleranceReport(const ToleranceProblem& problem, const ToleranceSummary& summary) {
  std::string text = "Nominal design:";
  for (int input = 0; input < kInputCount; ++input) {
    text += " " + std::string(kInputNames[std::size_t(input)]) + " " +
            shortest(problem.nominal[input]) + " " + unitOf(input) +
            (input + 1 < kInputCount ? "," : "\n");
  }
  const DesignResult& nominal = summary.nominal;
  const DesignState& s = nominal.state;
  const PowerFigures nominalPower = powerFigures(nominal, problem.model);
  const double nominalP = nominalPower.P;
  if (summary.nominalLases) {
    text += "  " + std::string(nominalPower.single ? "TEM00" : "multimode") + ", " +
            modelFiguresText(nominal, problem.model);
    if (nominal.reach.electrics) {
      // The physical model's discharge has electrics of its own, in double.
      const bool own = runsPhysical(problem.model);
      text += ", Utr " + (own ? shortest(nominalPower.Utr) : shortest(s.Utr)) + " V, Pn " +
              (own ? shortest(nominalPower.Pn) : shortest(s.Pn)) + " W";
    }
    text += "\n";
  } else {
    text += "  does not lase: " + modelFiguresText(nominal, problem.model) + "\n";
  }
  for (const PowerModel other : otherStudyModels(problem.model)) {
    text += "  " + std::string(powerModelName(other)) +
            " model: " + modelFiguresText(nominal, other) + "\n";
  }

  text += "Tolerances (" + std::string(problem.draws.normal ? "normal, 3 sigma" : "uniform") +
          ", seed " + std::to_string(problem.draws.seed) + "):";
  bool any = false;
  for (int input = 0; input < kInputCount; ++input) {
    const InputTolerance& t = problem.draws.tolerances[std::size_t(input)];
    // An input that does not vary is left out; if that holds for all of them, any stays false and
    // the line ends in none.
    if (t.amount == 0) continue;
    // A share of the value and an amount in G's own % are told apart, each
    // with what it comes to.
    const bool percent = unitOf(input) == "%";
    const std::string unit = percent ? "" : " " + unitOf(input);
    // A relative amount is stored as a fraction, so 0.03 prints as 3 %, followed by the half-width
    // it means at the nominal value. An absolute amount on an input measured in % is labelled as
    // percentage points, so that it is not read as a share.
    text += std::string(any ? "," : "") + " " + std::string(kInputNames[std::size_t(input)]) +
            " +-" +
            (t.relative ? general(100 * t.amount) + " % of its value (+-" +
                              general(t.halfWidth(problem.nominal[input])) + unit + ")"
             : percent ? general(t.amount) + " (percentage points)"
                       : general(t.amount) + unit);
    any = true;
  }
  text += any ? "\n" : " none\n";

  text += "Samples: " + std::to_string(summary.samples) + "\n";
  text += "  built (Lr - L >= " + general(problem.minClearance) +
          " cm): " + share(summary.built, summary.samples) + "\n";
  text += "  lasing:                " + share(summary.lasing, summary.samples) + "\n";
  text += "  in the nominal regime: ";
  if (summary.nominalLases) {
    text += share(summary.inNominalRegime, summary.samples) + ", " +
            (nominalPower.single ? "TEM00" : "multimode") + "\n";
  } else {
    text += "none (the nominal design does not lase)\n";
  }
  // The power statistics are left at 0 by finish() when nothing lased, so they are printed only
  // with at least one lasing sample.
  if (summary.lasing > 0) {
    text += "P of the lasing samples, mW: mean " + general(summary.meanP) + ", min " +
            general(summary.minP) + ", 5 % " + general(summary.p5) + ", 50 % " +
            general(summary.p50) + ", 95 % " + general(summary.p95) + ", max " +
            general(summary.maxP) + "\n";
  }

  std::vector<float> clearances, margins;
  // Narrowed because spread takes floats. All samples count here, also those not built, whereas
  // the powers above come from built, lasing ones.
  for (const double c : summary.clearances) clearances.push_back(float(c));
  for (const std::optional<double>& m : summary.margins) {
    // Samples without a margin are dropped, so the quantiles are over the known margins.
    if (m) margins.push_back(float(*m));
  }
  text += "Clearance Lr - L of the samples, cm: " + spread(clearances) + "\n";
  text += "Stability margin of the samples: " + spread(margins) + "\n";

  text += "Sensitivity at the nominal design (" + std::string(powerModelName(problem.model)) +
          " model; central differences over each input's tolerance, +-0.1 % without one";
  if (summary.nominalLases) text += "; P there " + general(nominalP) + " mW";
  text += "):\n";
  for (int input = 0; input < kInputCount; ++input) {
    const InputSensitivity& sensitivity = summary.sensitivity[std::size_t(input)];
    const std::string name(kInputNames[std::size_t(input)]);
    // Pads names to three characters to line up the columns. The subtraction is unsigned, so a
    // longer name would wrap to a huge count.
    std::string line = "  dP/d" + name + std::string(3 - name.size(), ' ') + "  ";
    if (sensitivity.known) {
      line += general(sensitivity.dPdx) + " mW/" + unitOf(input) + "   (" + name + " " +
              shortest(sensitivity.below) + ": P " + general(sensitivity.Pbelow) + ", " +
              shortest(sensitivity.above) + ": P " + general(sensitivity.Pabove) + ")";
      if (sensitivity.jump) {
        // The share is signed and relative to the nominal power: -0.12 prints as -12.0 %.
        line += "; the dialogue model jumps by " + printed("%+.1f", 100 * sensitivity.jump->share) +
                " % at " + name + " " + general(sensitivity.jump->at) + " within the step";
      }
    } else {
      // The ends of the step are filled in even when the sensitivity is not known, so they can be
      // named here.
      line += "none: at " + shortest(sensitivity.below) + " or " + shortest(sensitivity.above) +
              " the design does not lase in the nominal regime";
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace hene
