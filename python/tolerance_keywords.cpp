/*
 * Turns the keyword arguments of a Python call into a ToleranceProblem, and a ToleranceSummary
 * back into nested Python dicts. On the way in, one Arguments object serves every read, and the
 * options gathered from it go to makeToleranceProblem. On the way out, figures that may have no
 * value go through floatOrNone with the condition that makes them meaningful. Both directions name
 * the inputs from kInputNames, so the sensitivity keys match the keywords.
 */
#include "tolerance_keywords.h"

#include <string>
#include <utility>

#include "base/input_error.h"
#include "keyword_arguments.h"
#include "python_support.h"
#include "tolerance/tolerance_options.h"

namespace hene::python {

ToleranceProblem toleranceProblem(const py::kwargs& given, bool& keep) {
  Arguments arguments(given);
  ToleranceOptions options;
  for (int input = 0; input < kInputCount; ++input) {
    const py::object value = arguments.take(std::string(kInputNames[std::size_t(input)]));
    // A value of None leaves this entry as ToleranceOptions initialised it, so
    // makeToleranceProblem still sees an input that was not set.
    if (!value.is_none()) options.inputs[std::size_t(input)] = inputText(value, input, false);
  }
  takeStudyOptions(arguments, toleranceOptionTable(), options);
  keep = arguments.flag("keep_samples");
  // Stays after the last read: the inputs, the study options and keep_samples all come out of the
  // same Arguments object.
  arguments.finish("tolerance");
  try {
    return makeToleranceProblem(options);
  } catch (const InputError& error) {
    throw py::value_error(pythonWords(error.what()));
  }
}

py::dict summaryDict(const ToleranceProblem& problem, const ToleranceSummary& summary) {
  py::dict out;
  out["model"] = std::string(powerModelName(problem.model));
  out["nominal"] = resultDict(summary.nominal);
  out["nominalLases"] = summary.nominalLases;
  out["samples"] = summary.samples;
  out["lasing"] = summary.lasing;
  out["inNominalRegime"] = summary.inNominalRegime;
  out["built"] = summary.built;
  for (const auto& [key, share] : {std::pair{"lasingShare", summary.lasingShare},
                                   std::pair{"regimeShare", summary.regimeShare}}) {
    py::dict entry;
    entry["share"] = share.share;
    entry["low"] = share.low;
    entry["high"] = share.high;
    out[key] = entry;
  }
  // The power statistics describe lasing samples, so with none lasing there is nothing to report
  // and their raw values must not pass for results.
  const bool any = summary.lasing > 0;
  for (const auto& [key, value] : {std::pair{"meanP", summary.meanP},
                                   {"minP", summary.minP},
                                   {"maxP", summary.maxP},
                                   {"p5", summary.p5},
                                   {"p50", summary.p50},
                                   {"p95", summary.p95}}) {
    out[key] = floatOrNone(any, value);
  }
  py::dict sensitivity;
  for (int input = 0; input < kInputCount; ++input) {
    const InputSensitivity& s = summary.sensitivity[std::size_t(input)];
    py::dict entry;
    entry["below"] = double(s.below);
    entry["above"] = double(s.above);
    entry["step"] = s.step;
    entry["known"] = s.known;
    // Depends on known, while Pbelow and Pabove on either side of the step are given regardless.
    entry["dPdx"] = floatOrNone(s.known, s.dPdx);
    entry["Pbelow"] = s.Pbelow;
    entry["Pabove"] = s.Pabove;
    // The arguments are evaluated before floatOrNone runs, so the conditional is needed to keep an
    // absent jump from being dereferenced; the 0 is only a filler.
    entry["dialogueJump"] = floatOrNone(bool(s.jump), s.jump ? s.jump->at : 0);
    entry["dialogueJumpShare"] = floatOrNone(bool(s.jump), s.jump ? s.jump->share : 0);
    sensitivity[py::str(std::string(kInputNames[std::size_t(input)]))] = entry;
  }
  out["sensitivity"] = sensitivity;
  py::list powers, clearances, margins;
  for (const double power : summary.lasingPowers) powers.append(power);
  for (const double c : summary.clearances) clearances.append(c);
  for (const std::optional<double>& m : summary.margins) {
    // An absent margin still takes its place in the list, so positions match summary.margins:
    // three margins with the second absent give three entries.
    margins.append(floatOrNone(bool(m), m.value_or(0)));
  }
  out["lasingPowers"] = powers;
  out["clearances"] = clearances;
  out["margins"] = margins;
  return out;
}

}  // namespace hene::python
