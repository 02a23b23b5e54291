#include "tolerance/tolerance_study.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "base/input_error.h"
#include "batch/sweep_runner.h"
#include "batch/sweep_values.h"
#include "optimize/design_goal.h"
#include "optimize/input_box.h"

namespace hene {

namespace {

// A small generator of its own, so that the draws are the same with every
// standard library: splitmix64.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double uniform() { return double(next() >> 11) * 0x1.0p-53; }
  // Standard normal, by Box-Muller.
  double normal() {
    const double u = 1.0 - uniform();  // (0, 1]
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * M_PI * v);
  }

 private:
  std::uint64_t state_;
};

bool lases(const DesignResult& result) { return result.reach.power; }

}  // namespace

double InputTolerance::halfWidth(float nominal) const {
  return relative ? amount * std::fabs(double(nominal)) : amount;
}

InputTolerance parseTolerance(std::string_view text, std::string_view option) {
  const std::string what = "option " + std::string(option);
  InputTolerance tolerance;
  std::string_view number = text;
  if (!number.empty() && number.back() == '%') {
    tolerance.relative = true;
    number.remove_suffix(1);
  }
  if (!isDecimalNumber(number)) {
    throw InputError(what + ": " + quotedInput(text) +
                     " is no tolerance; write an amount (0.5) or a percentage (3%)");
  }
  double value = 0;
  const bool read =
      std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc();
  if (read && !(value >= 0)) {
    throw InputError(what + ": the tolerance " + std::string(text) + " is below 0");
  }
  // Beyond single precision no sample could be typed (and unread it would be 0).
  if (!read || !(value <= std::numeric_limits<float>::max())) {
    throw InputError(what + ": the tolerance " + std::string(text) + " is out of range");
  }
  tolerance.amount = tolerance.relative ? value / 100 : value;
  return tolerance;
}

DesignInputs toleranceSample(const ToleranceProblem& problem, std::uint64_t index) {
  Draws draws(problem.seed * 0xD1B54A32D192ED03ull + index);
  DesignInputs inputs = problem.nominal;
  for (int input = 0; input < kInputCount; ++input) {
    const double half = problem.tolerances[std::size_t(input)].halfWidth(problem.nominal[input]);
    double offset = 0;
    if (problem.normal) {
      do offset = draws.normal() / 3;
      while (std::fabs(offset) > 1);
    } else {
      offset = 2 * draws.uniform() - 1;
    }
    // A zero tolerance leaves the input exactly as it is.
    if (half > 0) inputs[input] = typedFloat(double(problem.nominal[input]) + offset * half);
  }
  return inputs;
}

double quantile(const std::vector<float>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double position = q * double(sorted.size() - 1);
  const std::size_t low = std::size_t(std::floor(position));
  const std::size_t high = std::min(low + 1, sorted.size() - 1);
  const double fraction = position - double(low);
  return double(sorted[low]) + fraction * (double(sorted[high]) - double(sorted[low]));
}

double sensitivityStep(float value) { return value == 0 ? 1e-3 : 1e-3 * std::fabs(double(value)); }

SampleOutcome sampleOutcome(const DesignResult& result) {
  return {lases(result), isSingleMode(result), result.state.P};
}

ToleranceSummary toleranceAround(const ToleranceProblem& problem) {
  ToleranceSummary summary;
  // The nominal design, then both neighbours of each input.
  std::vector<DesignInputs> around{problem.nominal};
  for (int input = 0; input < kInputCount; ++input) {
    const double value = problem.nominal[input], step = sensitivityStep(problem.nominal[input]);
    DesignInputs below = problem.nominal, above = problem.nominal;
    below[input] = typedFloat(value - step);
    above[input] = typedFloat(value + step);
    around.push_back(below);
    around.push_back(above);
  }
  std::vector<DesignResult> aroundResults;
  SweepCallbacks collect;
  collect.result = [&](const DesignResult& result) { aroundResults.push_back(result); };
  runSweep(DesignTable(around), problem.jobs, collect);
  summary.nominal = aroundResults[0];
  summary.nominalLases = lases(summary.nominal);
  const SampleTally regime(summary);
  for (int input = 0; input < kInputCount; ++input) {
    const DesignResult& below = aroundResults[std::size_t(1 + 2 * input)];
    const DesignResult& above = aroundResults[std::size_t(2 + 2 * input)];
    InputSensitivity& s = summary.sensitivity[std::size_t(input)];
    s.below = below.inputs[input];
    s.above = above.inputs[input];
    s.known = regime.inNominalRegime(sampleOutcome(below)) &&
              regime.inNominalRegime(sampleOutcome(above)) && s.above > s.below;
    if (!s.known) continue;
    s.Pbelow = below.state.P;
    s.Pabove = above.state.P;
    s.dPdx = (double(s.Pabove) - s.Pbelow) / (double(s.above) - s.below);
  }
  return summary;
}

SampleTally::SampleTally(ToleranceSummary& summary)
    : summary_(summary), nominalSingle_(isSingleMode(summary.nominal)) {}

bool SampleTally::inNominalRegime(const SampleOutcome& sample) const {
  return summary_.nominalLases && sample.lases && sample.singleMode == nominalSingle_;
}

void SampleTally::add(const SampleOutcome& sample) {
  ++summary_.samples;
  if (sample.lases) {
    ++summary_.lasing;
    summary_.lasingPowers.push_back(sample.P);
    sum_ += sample.P;
  }
  if (inNominalRegime(sample)) ++summary_.inNominalRegime;
}

void SampleTally::finish() {
  if (summary_.lasing == 0) return;
  std::vector<float> sorted = summary_.lasingPowers;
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
  SampleTally tally(summary);
  std::uint64_t index = 0;
  SweepCallbacks sampled;
  sampled.result = [&](const DesignResult& result) {
    tally.add(sampleOutcome(result));
    if (callbacks.sample) callbacks.sample(index, result);
    ++index;
  };
  sampled.progress = callbacks.progress;
  runSweep(ToleranceSamples(problem), problem.jobs, sampled);
  tally.finish();
  return summary;
}

}  // namespace hene
