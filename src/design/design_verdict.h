#pragma once
// Every way a design's run can end, declared once: its name in the outputs and
// documents, the stage it stops in, how a sweep's plot shows it, and the
// resonator rejection, power-stage stop or converged model's outcome it comes
// from.

#include <array>
#include <optional>
#include <string_view>

#include "converged/converged_verdict.h"
#include "physical/physical_power.h"
#include "power/power_flow.h"
#include "resonator/resonator_verdict.h"

namespace hene {

// How far a design got, and why it stopped there.
enum class DesignVerdict {
  Accepted,
  DiameterRefused,
  NoDischargeOptimum,
  Unstable,
  ModeTooLarge,
  RearBeamTooLarge,
  OutputBeamTooLarge,
  ConvexMirror,
  StabilityLimit,
  LossOutOfRange,
  NoPhysicalResonator,
  NoGeneration,
  NoGenerationAtAnyT2,
  NegativeLoss,
  TooManyModes,
  Unsettled,
  NoPower,
  NotConverging,
  Fault,
};

enum class DesignStage { Discharge, Resonator, Power, Electrics };

struct StageRow {
  DesignStage stage;
  std::string_view name;  // in the outputs; the text report's heading is it capitalised
};

// Every stage, in the order a design runs through them.
inline constexpr auto kStages = std::to_array<StageRow>({
    {DesignStage::Discharge, "discharge"},
    {DesignStage::Resonator, "resonator"},
    {DesignStage::Power, "power"},
    {DesignStage::Electrics, "electrics"},
});
static_assert(
    [] {
      for (std::size_t i = 0; i < kStages.size(); ++i)
        if (kStages[i].stage != DesignStage(i)) return false;
      return true;
    }(),
    "one row per stage, in the order of the enumeration");

// How a sweep's plot shows a design that did not reach the power results; the
// number is the category column of the plot's data.
enum class PlotCategory { Lasing, Unstable, Rejected, NotLasing, NotComputed };
inline constexpr int kPlotCategories = 5;

struct VerdictRow {
  DesignVerdict verdict;
  std::string_view name;
  // Where a design with this verdict stops; a fault stops in the stage it
  // struck (stoppingStage), an accepted design runs through the electrics.
  DesignStage stage;
  PlotCategory category;
  std::optional<ResonatorVerdict> resonator;  // the rejection that gives it
  std::optional<PowerStop> power;             // the power stage's stop that gives it
  std::optional<ConvergedVerdict> converged;  // the converged model's outcome that gives it
  std::optional<PhysicalStop> physical;       // the physical model's stop that gives it
};

namespace verdict_table {
using enum DesignVerdict;
using enum DesignStage;
using C = PlotCategory;
using R = ResonatorVerdict;
using P = PowerStop;
using CV = ConvergedVerdict;
using PS = PhysicalStop;
constexpr std::nullopt_t none = std::nullopt;

inline constexpr auto kRows = std::to_array<VerdictRow>({
    {Accepted, "accepted", Electrics, C::Lasing, none, none, none, none},
    // no search is tried for such a bore diameter
    {DiameterRefused, "diameter refused", Discharge, C::NotComputed, none, none, none, none},
    // the search found no physical optimum (the physical model: no discharge has gain)
    {NoDischargeOptimum, "no discharge optimum", Discharge, C::NotComputed, none, none, none,
     PS::NoDischarge},
    {Unstable, "unstable", Resonator, C::Unstable, R::Unstable, none, none, none},
    {ModeTooLarge, "mode too large", Resonator, C::Rejected, R::ModeTooLarge, none, none, none},
    {RearBeamTooLarge, "rear beam too large", Resonator, C::Rejected, R::RearBeamTooLarge, none,
     none, none},
    {OutputBeamTooLarge, "output beam too large", Resonator, C::Rejected, R::OutputBeamTooLarge,
     none, none, none},
    {ConvexMirror, "convex mirror", Resonator, C::Rejected, R::ConvexMirror, none, none, none},
    // both radii positive, at the edge of stability
    {StabilityLimit, "stability limit", Resonator, C::Rejected, R::StabilityLimit, none, none,
     none},
    // a diffraction loss outside 0..100 %
    {LossOutOfRange, "loss out of range", Resonator, C::Rejected, R::LossOutOfRange, none, none,
     none},
    // the physical model's: the tube is longer than the resonator
    {NoPhysicalResonator, "no physical resonator", Resonator, C::Rejected, none, none, none,
     PS::NoResonator},
    // the generation condition of the resonator fails
    {NoGeneration, "no generation", Resonator, C::NotLasing, none, none, none, none},
    // the power stage finds no transmission that lases
    {NoGenerationAtAnyT2, "no generation at any T2", Power, C::NotLasing, none, P::NoGeneration,
     CV::NoGeneration, none},
    // G makes the cavity loss negative
    {NegativeLoss, "negative cavity loss", Power, C::NotLasing, none, P::NegativeLoss, none,
     PS::NegativeLoss},
    // more modes above threshold than the mode table holds (the converged
    // model: more than 200 on one side of the line)
    {TooManyModes, "too many modes", Power, C::NotComputed, none, P::TooManyModes, CV::TooManyModes,
     none},
    // the mode intensities did not settle
    {Unsettled, "modes unsettled", Power, C::NotComputed, none, P::Unsettled, none, none},
    // the power stage's results give no output power (P <= 0): it does not
    // lase, though the dialogue shows its figures and goes on to the electrics
    {NoPower, "no power", Power, C::NotLasing, none, none, none, none},
    // the converged model's steady state of the modes did not settle (the
    // physical model: nor its eigenmodes)
    {NotConverging, "not converging", Power, C::NotComputed, none, none, CV::NotConverging,
     PS::EigenmodesUnsettled},
    // an arithmetic fault ended the calculation
    {Fault, "fault", Electrics, C::NotComputed, none, none, none, none},
});

constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].verdict != DesignVerdict(i)) return false;
  return true;
}
static_assert(inEnumOrder(), "one row per verdict, in the order of the enumeration");
}  // namespace verdict_table

// Every verdict, in the order the documents list them.
inline constexpr const auto& kVerdicts = verdict_table::kRows;

constexpr const VerdictRow& verdictRow(DesignVerdict verdict) {
  return kVerdicts[std::size_t(verdict)];
}

constexpr std::string_view verdictName(DesignVerdict verdict) { return verdictRow(verdict).name; }

// The verdict of a resonator's rejection; Accepted for an accepted resonator.
DesignVerdict verdictOf(ResonatorVerdict rejection);
// The verdict of the power stage's stop; Accepted for its results.
DesignVerdict verdictOf(PowerStop stop);
// The verdict of the converged model's outcome; Accepted where it lases.
DesignVerdict verdictOf(ConvergedVerdict outcome);
// The verdict of the physical model's stop; Accepted where it ran.
DesignVerdict verdictOf(PhysicalStop stop);

constexpr std::string_view stageName(DesignStage stage) { return kStages[std::size_t(stage)].name; }

}  // namespace hene
