#pragma once
// One design told in English: what was given and what was computed, each with
// its unit, stage by stage, and why the design stops where it does.

#include <string>

namespace hene {

struct DesignResult;

// Why the design stops, in one sentence without a final full stop; empty for
// an accepted design.
std::string stopReason(const DesignResult& result);

// The whole text of `hene design`, ending in a newline.
std::string designReport(const DesignResult& result);

}  // namespace hene
