/*
 * Builds a design's record as one ordered JSON object and writes that object as text. The numbers
 * come from walking designValues(), the words from designWords(), and both are read from the same
 * finished result. designJsonText only serializes what designJson returns, so the compact and the
 * indented form hold the same members.
 */
#include "design/design_json.h"

#include <cstdlib>

#include "design/design_record.h"
#include "design/design_run.h"
#include "design/design_values.h"

namespace hene {

namespace {

using Json = nlohmann::ordered_json;

// The double whose shortest form has the digits the CSV table writes for the
// value: the library then writes those digits again.
double asWritten(const DesignValue& value, const DesignResult& result) {
  // A single-precision 0.2 widened directly would be written 0.20000000298023224; going through
  // the text 0.2 gives the double that is written 0.2.
  return std::strtod(valueText(value, result).c_str(), nullptr);
}

Json measured(const DesignValue& value, const DesignResult& result) {
  // Tested before anything is read: a value the run never came to has no number, yet its key
  // stays, holding null.
  if (!value.reached(result)) return nullptr;
  Json member = Json::object();
  member["value"] = asWritten(value, result);
  member["unit"] = value.unit;
  return member;
}

Json textOrNull(std::string_view text) {
  if (text.empty()) return nullptr;
  return std::string(text);
}

}  // namespace

Json designJson(const DesignResult& result) {
  Json object = Json::object();
  object["program"] = "hene";
  object["version"] = HENE_VERSION;
  object["schemaVersion"] = kJsonSchemaVersion;
  object["model"] = powerModelName(result.model);
  Json inputs = Json::object();
  Json values = Json::object();
  for (const DesignValue& value : designValues()) {
    // A value that does not belong to the run's model is left out entirely, unlike one not
    // reached, which is null.
    if (!writtenFor(value, result.model)) continue;
    (value.given ? inputs : values)[std::string(value.key)] = measured(value, result);
  }
  const DesignWords words = designWords(result);
  object["inputs"] = std::move(inputs);
  object["verdict"] = words.verdict;
  object["stoppedAt"] = textOrNull(words.stoppedAt);
  object["reason"] = textOrNull(words.reason);
  object["regime"] = textOrNull(words.regime);
  object["fault"] = words.fault ? Json(*words.fault) : Json();
  if (words.converged) {
    object["verdictc"] = textOrNull(words.verdictc);
    object["regimec"] = textOrNull(words.regimec);
    object["faultc"] = words.faultc ? Json(*words.faultc) : Json();
  }
  if (words.physical) {
    object["verdicth"] = textOrNull(words.verdicth);
    object["regimeh"] = textOrNull(words.regimeh);
    object["faulth"] = words.faulth ? Json(*words.faulth) : Json();
  }
  object["buildable"] = words.buildable;
  object["whyNotBuildable"] = textOrNull(words.whyNotBuildable);
  // An ordered_json keeps the order of insertion, so the place of each assignment here fixes the
  // written order.
  object["values"] = std::move(values);
  return object;
}

std::string designJsonText(const DesignResult& result, bool indented) {
  // Replacement characters rather than an exception, should a text ever not be UTF-8.
  return designJson(result).dump(indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace hene
