#pragma once
// How robust one design is: designs drawn at random within tolerances of its
// inputs, each run through the same computation as the dialogue, and the
// sensitivity of the power to each input at the design itself.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_list.h"
#include "design/design_run.h"

namespace hene {

struct InputTolerance {
  double amount = 0;      // >= 0: in the input's unit, or a fraction of it when relative
  bool relative = false;  // written with %, e.g. 3%
  // The half-width of the band around `nominal`.
  double halfWidth(float nominal) const;
};

// "0.5" (in the input's unit) or "3%" (of the nominal value). Throws
// InputError naming `option` for anything else or a tolerance below 0.
InputTolerance parseTolerance(std::string_view text, std::string_view option);

struct ToleranceProblem {
  DesignInputs nominal;
  std::array<InputTolerance, kInputCount> tolerances{};
  std::uint64_t samples = 1000;
  // Uniform within +-tolerance, or normal with the tolerance as 3 sigma,
  // drawn again beyond the tolerance.
  bool normal = false;
  std::uint64_t seed = 1;
  unsigned jobs = 1;
};

// The input values sample `index` gets, rounded as if typed. Depends only on
// the problem and the index.
DesignInputs toleranceSample(const ToleranceProblem& problem, std::uint64_t index);

struct InputSensitivity {
  float below = 0, above = 0;  // the inputs the difference is taken over
  bool known = false;          // both designs lase in the regime of the nominal one
  double dPdx = 0;             // mW per unit of the input
  float Pbelow = 0, Pabove = 0;
};

struct ToleranceSummary {
  DesignResult nominal;
  bool nominalLases = false;
  std::uint64_t samples = 0;
  std::uint64_t lasing = 0;           // reached the power results
  std::uint64_t inNominalRegime = 0;  // lasing, and in the nominal design's regime
  // Of the lasing samples (meaningful when lasing > 0), mW.
  double meanP = 0, minP = 0, maxP = 0, p5 = 0, p50 = 0, p95 = 0;
  std::array<InputSensitivity, kInputCount> sensitivity{};
  std::vector<float> lasingPowers;  // in sample order, for a histogram
};

struct ToleranceCallbacks {
  // Every sample in order (from 0), on the calling thread.
  std::function<void(std::uint64_t index, const DesignResult&)> sample;
  std::function<void(std::uint64_t done)> progress;
};

// The samples as designs, in order: sample i is toleranceSample(problem, i).
class ToleranceSamples final : public DesignList {
 public:
  explicit ToleranceSamples(const ToleranceProblem& problem) : problem_(problem) {}
  std::uint64_t size() const override { return problem_.samples; }
  DesignInputs at(std::uint64_t index) const override { return toleranceSample(problem_, index); }
  std::vector<int> sweptInputs() const override { return {}; }

 private:
  const ToleranceProblem& problem_;
};

// What a sample's design adds to the study: all of it that the summary reads.
struct SampleOutcome {
  bool lases = false;
  bool singleMode = false;
  float P = 0;
};
SampleOutcome sampleOutcome(const DesignResult& result);

// The study in parts, for samples run elsewhere: toleranceAround runs the
// nominal design and its neighbours (the sensitivities); a SampleTally on
// that summary then takes every sample's outcome in sample order, and
// finish() works out the statistics of the power. runToleranceStudy is these.
ToleranceSummary toleranceAround(const ToleranceProblem& problem);

class SampleTally {
 public:
  explicit SampleTally(ToleranceSummary& summary);
  bool inNominalRegime(const SampleOutcome& sample) const;
  void add(const SampleOutcome& sample);
  void finish();

 private:
  ToleranceSummary& summary_;
  bool nominalSingle_;
  double sum_ = 0;
};

ToleranceSummary runToleranceStudy(const ToleranceProblem& problem,
                                   const ToleranceCallbacks& callbacks = {});

// The q-quantile (0..1) of sorted values, interpolated between neighbours.
double quantile(const std::vector<float>& sorted, double q);

// The step of the central difference for an input at its value: 0.1 % of it
// (0.001 of the unit for 0).
double sensitivityStep(float value);

}  // namespace hene
