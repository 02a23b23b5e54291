#pragma once
// Every value of one design, given and computed, with its unit and meaning, in
// the order of the stages: the one list the text, JSON and Python outputs of a
// design are written from.

#include <span>
#include <string>
#include <string_view>

#include "design/design_verdict.h"
#include "design/power_model.h"

namespace hene {

struct DesignResult;

struct DesignValue {
  std::string_view key;      // the name in the CSV, the JSON and Python: "Kmax"
  std::string_view unit;     // "1/cm"; "1" for a plain number
  std::string_view meaning;  // in a few English words
  DesignStage stage;
  bool given;            // one of the six inputs
  bool singlePrecision;  // stored as a float (not Fk, the beam radii, the converged figures)
  double (*read)(const DesignResult&);
  bool (*reached)(const DesignResult&);  // false: the design stopped before it
  // A fraction a person reads in % (as the dialogue shows it); the CSV and
  // JSON keep the fraction.
  bool readInPercent = false;
  // A figure of the converged model: written only for a run that computes it.
  bool converged = false;
  // One of a few constants of the model (modeFactor's 1 or 1.5): the text
  // shows it as it is, whatever its digits.
  bool constant = false;
  // A figure of the physical model, written only for a run that computes it;
  // its key ends in kPhysicalSuffix.
  bool physical = false;
};

// What the physical model's keys end in ("Ph", "loss00h"): no input's or
// other value's name ends so.
inline constexpr char kPhysicalSuffix = 'h';

std::span<const DesignValue> designValues();

// Whether a run with `model` writes the value (null or empty where not reached).
bool writtenFor(const DesignValue& value, PowerModel model);

// The value in the fewest digits that read back as it was stored: as a float
// for a single-precision value, the digits of the CSV table.
std::string valueText(const DesignValue& value, const DesignResult& result);

// "single-mode" or "multimode" once the power stage has its results, else empty.
std::string_view regimeName(const DesignResult& result);
// The same of the converged model, once it lases.
std::string_view convergedRegimeName(const DesignResult& result);
// The converged model's verdict once it ran, else empty.
std::string_view convergedVerdictName(const DesignResult& result);
// The same two of the physical model.
std::string_view physicalRegimeName(const DesignResult& result);
std::string_view physicalVerdictName(const DesignResult& result);

// The verdict's stage: where a design that is not accepted stops.
DesignStage stoppingStage(const DesignResult& result);

}  // namespace hene
