/*
 * Runs a tolerance study: the nominal design and a row of designs across each input first, then
 * the random samples. toleranceAround fills the summary with the nominal result and the
 * sensitivities, and a SampleTally adds the samples to that same summary one at a time. The tally
 * must be built after the nominal result is in place, since it compares samples with the nominal
 * regime, and finish() must come after the last add(). Results are matched to designs by position,
 * so the order in which runDesigns reports them matters.
 */
#include "tolerance/tolerance_study.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/input_error.h"
#include "batch/design_runs.h"
#include "batch/sweep_values.h"
#include "design/design_fit.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"

namespace hene {

DesignInputs toleranceSample(const ToleranceProblem& problem, std::uint64_t index) {
  return drawnInputs(problem.nominal, problem.draws, index);
}

double sensitivityStep(float value, const InputTolerance& tolerance) {
  const double half = tolerance.halfWidth(value);
  if (half > 0) return half;
  // The step must not be 0, or both ends of the difference would fall on the same input value. An
  // input of 50 without a tolerance gets 0.05.
  return value == 0 ? 1e-3 : 1e-3 * std::fabs(double(value));
}

// Wilson's interval keeps a width even when the share is 0 or 1: 0 of 200 gives 0 to about 1.9 %.
// For 180 of 200 the centre is 0.892 and the half-width 0.042, hence 85.1 to 93.4 % around a share
// of 90 %. No samples give all zeros.
ShareInterval wilsonInterval(std::uint64_t part, std::uint64_t whole) {
  ShareInterval interval;
  if (whole == 0) return interval;
  const double n = double(whole), p = double(part) / n, z = 1.959963984540054;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
  interval.share = p;
  // The clamps keep rounding from carrying an end outside 0 to 1.
  interval.low = std::max(0.0, centre - half);
  interval.high = std::min(1.0, centre + half);
  return interval;
}

namespace {

// The points of the row across a sensitivity's step, for the dialogue's jumps.
constexpr int kJumpRow = 17;

// A jump of the dialogue's P along the row: the largest step between
// neighbours, when it is over 1 % of the nominal power and over three times
// the middle one (a smooth row has steps alike).
std::optional<DialogueJump> dialogueJump(const std::vector<DesignResult>& row, int input,
                                         double nominalP) {
  std::vector<double> sizes;
  double largest = 0;
  std::size_t where = 0;
  for (std::size_t k = 1; k < row.size(); ++k) {
    // A pair with a missing power is skipped, so the edge of lasing is not taken for a jump.
    if (!row[k - 1].reach.power || !row[k].reach.power) continue;
    const double step = double(row[k].state.P) - double(row[k - 1].state.P);
    sizes.push_back(std::fabs(step));
    if (std::fabs(step) > std::fabs(largest)) {
      largest = step;
      where = k;
    }
  }
  // where stays 0 when no pair was usable or the power never changed. Returning here also keeps
  // the median below from reading an empty vector.
  if (where == 0 || !(nominalP > 0)) return std::nullopt;
  // A partial sort is enough for the middle element; with an even count it is the upper of the two
  // middle ones.
  std::nth_element(sizes.begin(), sizes.begin() + std::ptrdiff_t(sizes.size() / 2), sizes.end());
  const double middle = sizes[sizes.size() / 2];
  // Both tests must pass. With a nominal power of 10 and a middle step of 0.05, a step of 0.5
  // exceeds 0.1 and 0.15 and is reported with a share of 0.05.
  if (std::fabs(largest) <= 0.01 * nominalP || std::fabs(largest) <= 3 * middle) {
    return std::nullopt;
  }
  return DialogueJump{0.5 * (double(row[where - 1].inputs[input]) + row[where].inputs[input]),
                      largest / nominalP};
}

}  // namespace

SampleOutcome sampleOutcome(const DesignResult& result, PowerModel model) {
  const PowerFigures power = powerFigures(result, model);
  return {clearance(result.inputs), stabilityMargin(result), power.lases, power.single, power.P};
}

ToleranceSummary toleranceAround(const ToleranceProblem& problem) {
  ToleranceSummary summary;
  // The nominal design, both ends of each input's step, and a row across it.
  std::vector<DesignInputs> around{problem.nominal};
  std::array<double, kInputCount> steps{};
  for (int input = 0; input < kInputCount; ++input) {
    const double value = problem.nominal[input];
    steps[std::size_t(input)] =
        sensitivityStep(problem.nominal[input], problem.draws.tolerances[std::size_t(input)]);
    const double step = steps[std::size_t(input)];
    for (int k = 0; k < kJumpRow; ++k) {
      DesignInputs at = problem.nominal;
      // Point 0 is value - step, point 8 the nominal value and point 16 value + step, each rounded
      // as if typed. The other inputs stay nominal, so the row shows the effect of one input.
      at[input] = typedFloat(value - step + 2 * step * double(k) / (kJumpRow - 1));
      around.push_back(at);
    }
  }
  std::vector<DesignResult> aroundResults;
  DesignRunCallbacks collect;
  // Collected in the order of the table, which the fixed offsets below rely on.
  collect.result = [&](const DesignResult& result) { aroundResults.push_back(result); };
  runDesigns(DesignTable(around), problem.jobs, collect, studyRunModel(problem.model));
  summary.nominal = aroundResults[0];
  summary.nominalLases = powerFigures(summary.nominal, problem.model).lases;
  const SampleTally regime(summary, problem);
  for (int input = 0; input < kInputCount; ++input) {
    // Index 0 is the nominal design and each input owns the next 17 results, so the row of input 2
    // starts at 35.
    const auto first = aroundResults.begin() + 1 + std::ptrdiff_t(input) * kJumpRow;
    const std::vector<DesignResult> row(first, first + kJumpRow);
    const DesignResult& below = row.front();
    const DesignResult& above = row.back();
    InputSensitivity& s = summary.sensitivity[std::size_t(input)];
    s.below = below.inputs[input];
    s.above = above.inputs[input];
    s.step = steps[std::size_t(input)];
    if (summary.nominalLases) s.jump = dialogueJump(row, input, summary.nominal.state.P);
    const SampleOutcome outcomeBelow = sampleOutcome(below, problem.model);
    const SampleOutcome outcomeAbove = sampleOutcome(above, problem.model);
    // Rounding to float can bring both ends of a tiny step together; the last condition then
    // prevents a division by zero.
    s.known = regime.inNominalRegime(outcomeBelow) && regime.inNominalRegime(outcomeAbove) &&
              s.above > s.below;
    if (!s.known) continue;
    s.Pbelow = outcomeBelow.P;
    s.Pabove = outcomeAbove.P;
    // Divided by the distance between the rounded inputs that were run, not by twice the step
    // asked for.
    s.dPdx = (s.Pabove - s.Pbelow) / (double(s.above) - s.below);
  }
  return summary;
}

// The nominal regime is read once, here, so summary.nominal must already be set. The tally keeps a
// reference to the summary, which has to outlive it.
SampleTally::SampleTally(ToleranceSummary& summary, const ToleranceProblem& problem)
    : summary_(summary),
      minClearance_(problem.minClearance),
      nominalSingle_(powerFigures(summary.nominal, problem.model).single) {}

bool SampleTally::inNominalRegime(const SampleOutcome& sample) const {
  return summary_.nominalLases && sample.lases && sample.single == nominalSingle_;
}

// Each sample passes through nested stages, built, lasing, nominal regime, and stops at the first
// it fails. Its clearance and margin are recorded before that, so those two lists stay one entry
// per sample.
void SampleTally::add(const SampleOutcome& sample) {
  ++summary_.samples;
  summary_.clearances.push_back(sample.clearance);
  summary_.margins.push_back(sample.margin);
  if (sample.clearance < minClearance_) return;
  ++summary_.built;
  if (!sample.lases) return;
  ++summary_.lasing;
  summary_.lasingPowers.push_back(sample.P);
  sum_ += sample.P;
  if (inNominalRegime(sample)) ++summary_.inNominalRegime;
}

// Both shares are taken over all samples, including those not built. With no lasing sample the
// power statistics keep their zeros, which avoids dividing by 0 and reading an empty vector.
void SampleTally::finish() {
  summary_.lasingShare = wilsonInterval(summary_.lasing, summary_.samples);
  summary_.regimeShare = wilsonInterval(summary_.inNominalRegime, summary_.samples);
  if (summary_.lasing == 0) return;
  // Sorted in a copy, because lasingPowers has to stay in sample order.
  std::vector<double> sorted = summary_.lasingPowers;
  std::sort(sorted.begin(), sorted.end());
  summary_.meanP = sum_ / double(summary_.lasing);
  summary_.minP = sorted.front();
  summary_.maxP = sorted.back();
  summary_.p5 = quantile(sorted, 0.05);
  summary_.p50 = quantile(sorted, 0.50);
  summary_.p95 = quantile(sorted, 0.95);
}

ToleranceSummary runToleranceStudy(const ToleranceProblem& problem,
                                   const ToleranceCallbacks& callbacks) {
  ToleranceSummary summary = toleranceAround(problem);
  SampleTally tally(summary, problem);
  std::uint64_t index = 0;
  DesignRunCallbacks sampled;
  // The sample is tallied before the caller's callback sees it, and index counts results as they
  // arrive, which makes it the sample number as long as they come in order.
  sampled.result = [&](const DesignResult& result) {
    tally.add(sampleOutcome(result, problem.model));
    if (callbacks.sample) callbacks.sample(index, result);
    ++index;
  };
  sampled.progress = callbacks.progress;
  runDesigns(ToleranceSamples(problem), problem.jobs, sampled, studyRunModel(problem.model));
  tally.finish();
  return summary;
}

}  // namespace hene
