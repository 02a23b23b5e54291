/*
 * Holds the table of a design's values, each row with its key, unit, meaning and stage and two
 * functions: one reads the number from a result, the other tells whether the design got far enough
 * to have it. Macros build most rows, so that a row's key, member and flags stay together. To
 * write a design, walk the table in order, ask writtenFor() whether the run's model covers the
 * row, ask the row's reached function, and only then take the number or its text. The remaining
 * functions name the regime and verdict of the power models and the stage at which a design ended.
 */
#include "design/design_values.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/number_format.h"
#include "design/beam_profile.h"
#include "design/design_run.h"

namespace hene {

namespace {

using Stage = DesignStage;

bool always(const DesignResult&) { return true; }
bool discharge(const DesignResult& r) { return r.reach.discharge; }
// Kept apart from gParameters because g1 is stored first: with R2 = 0 the run faults with g1 known
// and g2 not.
bool g1(const DesignResult& r) { return r.reach.g1; }
bool gParameters(const DesignResult& r) { return r.reach.gParameters; }
bool fresnel(const DesignResult& r) { return r.reach.fresnel; }
// The waist and the mode volume come between the Fresnel number and the beam
// diameters. They are known stored when the beam is, or when the design stops
// at their own checks: a waist of 0 (rear beam too large with no beam) or a
// mode wider than the bore; a fault or a limit in between leaves them unknown.
bool waist(const DesignResult& r) {
  // R1 = 0.5 m with Lr = 50 cm gives g1 = 1 - 50/50 = 0 and no waist: the verdict is
  // RearBeamTooLarge with beam unset, and the waist still counts as known once the Fresnel number
  // is.
  return r.reach.beam || (r.reach.fresnel && (r.verdict == DesignVerdict::ModeTooLarge ||
                                              r.verdict == DesignVerdict::RearBeamTooLarge));
}
bool modeVolume(const DesignResult& r) {
  // RearBeamTooLarge is left out: with beam unset it means a waist of 0, where the design stops
  // before z1, zR, modeArea and fillRatio are known.
  return r.reach.beam || (r.reach.fresnel && r.verdict == DesignVerdict::ModeTooLarge);
}
bool beam(const DesignResult& r) { return r.reach.beam; }
bool loss00(const DesignResult& r) { return r.reach.loss00; }
bool theta(const DesignResult& r) { return r.reach.theta; }
bool results(const DesignResult& r) { return r.reach.results; }
bool power(const DesignResult& r) { return r.reach.power; }
bool electrics(const DesignResult& r) { return r.reach.electrics; }
// The dialogue's efficiency is its power over the pump power: both there.
bool powerAndElectrics(const DesignResult& r) { return r.reach.power && r.reach.electrics; }
// The converged and physical models keep their own record of how far they came, apart from reach,
// so their figures can be known when the dialogue's power is not.
bool convergedLases(const DesignResult& r) { return r.converged.lases(); }
bool physicalDischarge(const DesignResult& r) { return r.physical.discharge(); }
bool physicalResonator(const DesignResult& r) { return r.physical.resonator(); }
bool physicalLases(const DesignResult& r) { return r.physical.lases(); }

// An input, with the name, unit and meaning of its row in the inputs table.
template <float DesignInputs::*Member>
DesignValue input(DesignStage stage) {
  // Looks the row up by member pointer while compiling. A member missing from kInputs would make
  // find return the end, and reading through that is not a constant expression, so the build fails
  // instead of the run.
  constexpr const InputRow& row = *std::ranges::find(kInputs, Member, &InputRow::member);
  return {row.name,
          row.unit,
          row.meaning,
          stage,
          true,
          true,
          [](const DesignResult& r) { return double(r.inputs.*Member); },
          always};
}

// The name serves twice, as the key by # and as the member of r.state, so renaming a stored member
// renames its key in the outputs too. The flags say not given and single precision.
#define HENE_STORED(name, unit, meaning, stage, reach)                    \
  {                                                                       \
#name, unit, meaning, stage, false, true,                             \
        [](const DesignResult& r) { return double(r.state.name); }, reach \
  }
// As HENE_STORED, with readInPercent set as well: a T2 stored as 0.029694 is 2.9694 % to a person,
// while read still returns the fraction.
#define HENE_SHARE(name, unit, meaning, stage, reach)                           \
  {                                                                             \
#name, unit, meaning, stage, false, true,                                   \
        [](const DesignResult& r) { return double(r.state.name); }, reach, true \
  }

// The beam in the lengths one measures it in, worked out in double from a
// stored value beside which the text shows it, and known where that one is.
#define HENE_BEAM(key, unit, meaning, reach, expression)        \
  {                                                             \
#key, unit, meaning, Stage::Resonator, false, false,        \
        [](const DesignResult& r) { return expression; }, reach \
  }

// The member is a path below r.converged, so power.P reads r.converged.power.P. The flags after
// the reach function go by position: percent fills readInPercent and the last true fills
// converged, so a field added to DesignValue between them would shift their meaning.
#define HENE_CONVERGED(key, unit, meaning, stage, member, percent)                                 \
  {                                                                                                \
#key, unit, meaning, stage, false, false,                                                      \
        [](const DesignResult& r) { return double(r.converged.member); }, convergedLases, percent, \
                                                                       true                        \
  }

// The literal "h" is joined to the key, so P becomes "Ph"; it must stay equal to kPhysicalSuffix.
// The member is a path below r.physical.power, hence power.P for r.physical.power.power.P. The two
// false values step over converged and constant to reach physical.
#define HENE_PHYSICAL(key, unit, meaning, stage, member, reach, percent)                       \
  {                                                                                            \
#key "h", unit, meaning, stage, false, false,                                              \
        [](const DesignResult& r) { return double(r.physical.power.member); }, reach, percent, \
                                                                            false, false, true \
  }

// The order here is the order of the outputs. The size is stated: a row too many does not compile,
// but a row too few leaves an empty one at the end whose read and reached are null, so change 66
// with the rows. The µm rows scale cm by 1e4: w0sq = 0.0009 cm^2 gives 1e4 * 0.03 = 300 µm, and a
// DpRear of 0.06 cm, halved to a radius, gives 300 µm too.
const std::array<DesignValue, 66> kValues = {{
    input<&DesignInputs::D>(Stage::Discharge),
    HENE_STORED(p, "mm Hg", "gas pressure of maximum gain", Stage::Discharge, discharge),
    HENE_STORED(delta, "1", "neon fraction of the mixture", Stage::Discharge, discharge),
    HENE_STORED(Ir, "mA", "discharge current", Stage::Discharge, discharge),
    HENE_STORED(Kmax, "1/cm", "maximum small-signal gain", Stage::Discharge, discharge),

    input<&DesignInputs::R1>(Stage::Resonator),
    input<&DesignInputs::R2>(Stage::Resonator),
    input<&DesignInputs::L>(Stage::Resonator),
    input<&DesignInputs::Lr>(Stage::Resonator),
    HENE_STORED(g1, "1", "rear mirror g-parameter", Stage::Resonator, g1),
    HENE_STORED(g2, "1", "output mirror g-parameter", Stage::Resonator, gParameters),
    HENE_STORED(fresnelNumber, "1", "Fresnel number of the bore", Stage::Resonator, fresnel),
    HENE_STORED(w0sq, "cm^2", "TEM00 waist radius squared", Stage::Resonator, waist),
    HENE_BEAM(w0, "µm", "TEM00 waist radius", waist, 1e4 * std::sqrt(double(r.state.w0sq))),
    HENE_STORED(z1, "cm", "waist distance from rear mirror", Stage::Resonator, modeVolume),
    HENE_BEAM(zR, "cm", "Rayleigh range of the waist", modeVolume, rayleighRange(r.state)),
    HENE_STORED(modeArea, "cm^2", "mean TEM00 cross-section in tube", Stage::Resonator, modeVolume),
    HENE_SHARE(fillRatio, "1", "TEM00 mode volume / tube volume", Stage::Resonator, modeVolume),
    HENE_STORED(DpRear, "cm", "beam diameter at rear mirror", Stage::Resonator, beam),
    HENE_BEAM(wRear, "µm", "beam radius at rear mirror", beam, 1e4 * double(r.state.DpRear) / 2),
    HENE_STORED(Dp, "cm", "beam diameter at output mirror", Stage::Resonator, beam),
    HENE_BEAM(wOut, "µm", "beam radius at output mirror", beam, 1e4 * double(r.state.Dp) / 2),
    HENE_STORED(theta, "mrad", "TEM00 divergence", Stage::Resonator, theta),
    HENE_SHARE(loss00, "1", "TEM00 round-trip loss (ln)", Stage::Resonator, loss00),
    HENE_SHARE(diffLoss, "1", "diffraction loss/pass, last mode", Stage::Resonator, loss00),
    HENE_SHARE(misLoss, "1", "misalignment loss, last mode", Stage::Resonator, loss00),
    HENE_SHARE(loss01, "1", "TEM01 round-trip loss (ln)", Stage::Resonator, results),

    input<&DesignInputs::G>(Stage::Power),
    {"modeFactor", "1", "1 TEM00, 1.5 TEM00 with TEM01", Stage::Power, false, true,
     [](const DesignResult& r) { return double(r.state.modeFactor); }, power, false, false, true},
    HENE_STORED(P, "mW", "output power", Stage::Power, power),
    HENE_SHARE(T2, "1", "output mirror transmission", Stage::Power, power),
    HENE_STORED(N, "1", "number of longitudinal modes", Stage::Power, power),
    HENE_CONVERGED(Pc, "mW", "output power, converged model", Stage::Power, power.P, false),
    HENE_CONVERGED(T2c, "1", "its output mirror transmission", Stage::Power, power.T2, true),
    HENE_CONVERGED(Nc, "1", "its oscillating longitudinal modes", Stage::Power, power.N, false),
    HENE_CONVERGED(PdriftMin, "mW", "least power as the modes drift", Stage::Power, power.driftMin,
                   false),
    HENE_CONVERGED(PdriftMean, "mW", "mean power as the modes drift", Stage::Power, power.driftMean,
                   false),
    HENE_CONVERGED(PdriftMax, "mW", "most power as the modes drift", Stage::Power, power.driftMax,
                   false),

    HENE_STORED(Utr, "V", "tube voltage", Stage::Electrics, electrics),
    HENE_STORED(Pn, "W", "pump power", Stage::Electrics, electrics),
    HENE_SHARE(efficiency, "1", "output power over pump power", Stage::Electrics,
               powerAndElectrics),
    HENE_CONVERGED(efficiencyc, "1", "converged power over pump power", Stage::Electrics,
                   efficiency, true),
    {"Fk", "cm^2", "cathode area", Stage::Electrics, false, false,
     [](const DesignResult& r) { return r.Fk; }, electrics},

    // The physical model's, after every other.
    HENE_PHYSICAL(p, "mm Hg", "pressure of exact maximum gain", Stage::Discharge,
                  resonator.discharge.p, physicalDischarge, false),
    HENE_PHYSICAL(delta, "1", "its neon fraction", Stage::Discharge, resonator.discharge.delta,
                  physicalDischarge, false),
    HENE_PHYSICAL(Ir, "mA", "its discharge current", Stage::Discharge, resonator.discharge.Ir,
                  physicalDischarge, false),
    HENE_PHYSICAL(Kmax, "1/cm", "exact maximum small-signal gain", Stage::Discharge,
                  resonator.discharge.Kmax, physicalDischarge, false),
    HENE_PHYSICAL(diffLoss00, "1", "TEM00 eigenmode diffraction loss/pass", Stage::Resonator,
                  resonator.modes.passLoss00, physicalResonator, true),
    HENE_PHYSICAL(diffLoss01, "1", "TEM01 eigenmode diffraction loss/pass", Stage::Resonator,
                  resonator.modes.passLoss01, physicalResonator, true),
    HENE_PHYSICAL(misLoss00, "1", "TEM00 misalignment loss", Stage::Resonator, resonator.misLoss00,
                  physicalResonator, true),
    HENE_PHYSICAL(misLoss01, "1", "TEM01 misalignment loss", Stage::Resonator, resonator.misLoss01,
                  physicalResonator, true),
    HENE_PHYSICAL(loss00, "1", "TEM00 eigenmode round-trip loss (ln)", Stage::Resonator,
                  resonator.loss00, physicalResonator, true),
    HENE_PHYSICAL(loss01, "1", "TEM01 eigenmode round-trip loss (ln)", Stage::Resonator,
                  resonator.loss01, physicalResonator, true),
    HENE_PHYSICAL(modeArea, "cm^2", "TEM00 eigenmode cross-section", Stage::Resonator,
                  resonator.modeArea, physicalResonator, false),
    HENE_PHYSICAL(fillRatio, "1", "eigenmode area / bore area", Stage::Resonator,
                  resonator.fillRatio, physicalResonator, true),
    {"wRearh", "µm", "eigenmode 1/e^2 radius, rear tube end", Stage::Resonator, false, false,
     [](const DesignResult& r) { return 1e4 * r.physical.power.resonator.modes.radiusRear; },
     physicalResonator, false, false, false, true},
    {"wOuth", "µm", "eigenmode 1/e^2 radius, output end", Stage::Resonator, false, false,
     [](const DesignResult& r) { return 1e4 * r.physical.power.resonator.modes.radiusOut; },
     physicalResonator, false, false, false, true},
    HENE_PHYSICAL(P, "mW", "output power, physical model", Stage::Power, power.P, physicalLases,
                  false),
    HENE_PHYSICAL(T2, "1", "its output mirror transmission", Stage::Power, power.T2, physicalLases,
                  true),
    HENE_PHYSICAL(N, "1", "its oscillating longitudinal modes", Stage::Power, power.N,
                  physicalLases, false),
    HENE_PHYSICAL(PdriftMin, "mW", "its least power as the modes drift", Stage::Power,
                  power.driftMin, physicalLases, false),
    HENE_PHYSICAL(PdriftMean, "mW", "its mean power as the modes drift", Stage::Power,
                  power.driftMean, physicalLases, false),
    HENE_PHYSICAL(PdriftMax, "mW", "its most power as the modes drift", Stage::Power,
                  power.driftMax, physicalLases, false),
    HENE_PHYSICAL(Utr, "V", "tube voltage at its discharge", Stage::Electrics, Utr,
                  physicalDischarge, false),
    HENE_PHYSICAL(Pn, "W", "pump power at its discharge", Stage::Electrics, Pn, physicalDischarge,
                  false),
    HENE_PHYSICAL(efficiency, "1", "physical power over its pump power", Stage::Electrics,
                  efficiency, physicalLases, true),
}};

#undef HENE_STORED
#undef HENE_BEAM
#undef HENE_CONVERGED
#undef HENE_SHARE
#undef HENE_PHYSICAL

}  // namespace

std::span<const DesignValue> designValues() { return kValues; }

bool writtenFor(const DesignValue& value, PowerModel model) {
  // A row that belongs to neither extra model passes for any model. A run with the converged model
  // alone therefore still writes P, though its reached function is false there; Pc is dropped when
  // the converged model does not run.
  return (!value.converged || runsConverged(model)) && (!value.physical || runsPhysical(model));
}

std::string valueText(const DesignValue& value, const DesignResult& result) {
  // Nothing here checks that the value was reached, so the caller has to ask value.reached first
  // or gets the text of whatever the result holds.
  const double number = value.read(result);
  // A stored float was widened by read. Narrowing it back is exact and gives the short form: 0.2f
  // prints as 0.2, where the double would print as 0.20000000298023224.
  return value.singlePrecision ? shortest(float(number)) : shortest(number);
}

std::string_view regimeName(const DesignResult& result) {
  if (!result.reach.power) return {};
  return isMultimode(result.state) ? "multimode" : "single-mode";
}

std::string_view convergedRegimeName(const DesignResult& result) {
  if (!result.converged.lases()) return {};
  return result.converged.power.multimode ? "multimode" : "single-mode";
}

std::string_view convergedVerdictName(const DesignResult& result) {
  // Asks ran, not lases(): a model that ran without lasing has a verdict but no regime.
  if (!result.converged.ran) return {};
  return verdictName(result.converged.verdict);
}

std::string_view physicalRegimeName(const DesignResult& result) {
  if (!result.physical.lases()) return {};
  return result.physical.power.power.multimode ? "multimode" : "single-mode";
}

std::string_view physicalVerdictName(const DesignResult& result) {
  if (!result.physical.ran) return {};
  return verdictName(result.physical.verdict);
}

DesignStage stoppingStage(const DesignResult& result) {
  // A verdict other than Fault is tied to one stage by its row. A fault is placed by the checks
  // below, which look in the order of the run for the first stage whose results are not there.
  if (result.verdict != DesignVerdict::Fault) return verdictRow(result.verdict).stage;
  // D = 0 faults before the discharge is reached, so it ends here.
  if (!result.reach.discharge) return DesignStage::Discharge;
  // R1 = 0 and R2 = 0 both get past the discharge and fault among the mirrors, so both end here.
  if (!result.reach.results) return DesignStage::Resonator;
  // With the converged or the physical model in place of the power stage, its
  // power is the stage's result.
  const bool powered = runsDialogue(result.model)    ? result.reach.power
                       : runsConverged(result.model) ? result.converged.lases()
                                                     : result.physical.lases();
  // When the dialogue's power stage runs, it alone decides, even if another model ran beside it.
  if (!powered) return DesignStage::Power;
  // With the power there, the electrics are the only stage left for the fault.
  return DesignStage::Electrics;
}

}  // namespace hene
