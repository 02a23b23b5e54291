#pragma once
// One design as a JSON object (doc/json.md): the program and schema version,
// the model of the output power, the inputs and every computed value, each
// {"value": number, "unit": text} or null when the design stopped before it,
// the verdict, where and why it stopped, the regime and the fault, and the
// converged model's verdict, regime and fault where it ran.

#include <nlohmann/json.hpp>
#include <string>

namespace hene {

struct DesignResult;

// Raised whenever a member is added, removed or changes its meaning.
inline constexpr int kJsonSchemaVersion = 5;

// Members in a fixed order, the same for every design.
nlohmann::ordered_json designJson(const DesignResult& result);

// The object as text: on one line (for JSON Lines) or indented by two spaces.
// No newline at the end. Every number is the stored value in the fewest
// digits that read back the same, as in the CSV table.
std::string designJsonText(const DesignResult& result, bool indented);

}  // namespace hene
