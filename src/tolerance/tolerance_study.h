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
#include "batch/tolerance_draws.h"
#include "design/design_run.h"
#include "optimize/power_figures.h"

namespace hene {

struct ToleranceProblem {
  DesignInputs nominal;
  ToleranceDraws draws;  // the tolerances, uniform or normal, and the seed
  std::uint64_t samples = 1000;
  unsigned jobs = 1;
  PowerModel model = kStudyModel;
  double minClearance = 0;  // cm: a sample with less Lr − L is not built
};

// The input values sample `index` gets, rounded as if typed. Depends only on
// the problem and the index.
DesignInputs toleranceSample(const ToleranceProblem& problem, std::uint64_t index);

// Where the dialogue's model jumps within the step of a sensitivity: its
// largest step between neighbours of a fine row across the step, when that
// stands well out of the others.
struct DialogueJump {
  double at = 0;     // the input's value, midway between the two neighbours
  double share = 0;  // the jump over the nominal power (signed)
};

struct InputSensitivity {
  float below = 0, above = 0;  // the inputs the difference is taken over
  double step = 0;             // the half-width asked: the input's tolerance, or 0.1 % without one
  bool known = false;          // both designs lase in the regime of the nominal one
  double dPdx = 0;             // mW per unit of the input
  double Pbelow = 0, Pabove = 0;
  std::optional<DialogueJump> jump;
};

// A share of the samples with its 95 % interval (Wilson's score interval).
struct ShareInterval {
  double share = 0, low = 0, high = 0;
};
ShareInterval wilsonInterval(std::uint64_t part, std::uint64_t whole);

struct ToleranceSummary {
  DesignResult nominal;
  bool nominalLases = false;
  std::uint64_t samples = 0;
  std::uint64_t built = 0;            // the tube fits the resonator (--min-clearance)
  std::uint64_t lasing = 0;           // built, and the model gives a power
  std::uint64_t inNominalRegime = 0;  // lasing, and in the nominal design's regime
  ShareInterval lasingShare, regimeShare;
  // Of the lasing samples (meaningful when lasing > 0), mW.
  double meanP = 0, minP = 0, maxP = 0, p5 = 0, p50 = 0, p95 = 0;
  std::array<InputSensitivity, kInputCount> sensitivity{};
  std::vector<double> lasingPowers;  // in sample order, for a histogram
  // Of every sample, in order: Lr − L (cm) and the stability margin (none
  // before the g-parameters).
  std::vector<double> clearances;
  std::vector<std::optional<double>> margins;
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
  double clearance = 0;  // cm, Lr − L
  std::optional<double> margin;
  bool lases = false;
  bool single = false;
  double P = 0;  // mW, in the problem's model
};
SampleOutcome sampleOutcome(const DesignResult& result, PowerModel model);

// The study in parts, for samples run elsewhere: toleranceAround runs the
// nominal design and the rows of its inputs (the sensitivities); a
// SampleTally on that summary then takes every sample's outcome in sample
// order, and finish() works out the shares and the statistics of the power.
// runToleranceStudy is these.
ToleranceSummary toleranceAround(const ToleranceProblem& problem);

class SampleTally {
 public:
  SampleTally(ToleranceSummary& summary, const ToleranceProblem& problem);
  bool inNominalRegime(const SampleOutcome& sample) const;
  void add(const SampleOutcome& sample);
  void finish();

 private:
  ToleranceSummary& summary_;
  double minClearance_;
  bool nominalSingle_;
  double sum_ = 0;
};

ToleranceSummary runToleranceStudy(const ToleranceProblem& problem,
                                   const ToleranceCallbacks& callbacks = {});

// The half-width of the central difference for an input at its value: its
// tolerance, or without one 0.1 % of it (0.001 of the unit for 0).
double sensitivityStep(float value, const InputTolerance& tolerance);

}  // namespace hene
