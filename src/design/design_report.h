#pragma once
// One design told in English: what was given and what was computed, each with
// its unit, stage by stage, and why the design stops where it does.

#include <string>

namespace hene {

struct DesignResult;

// Why the design stops, in one sentence without a final full stop; empty for
// an accepted design.
std::string stopReason(const DesignResult& result);

// How the text writes its numbers: `digits` significant digits, fractions
// such as T2 in %; exact: every stored value in the fewest digits that read
// back as it, fractions as they are stored.
struct NumberStyle {
  int digits = 5;
  bool exact = false;
};

// The whole text of `hene design`, ending in a newline.
std::string designReport(const DesignResult& result, const NumberStyle& style = {});

}  // namespace hene
