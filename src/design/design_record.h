#pragma once
// The members of a design's record besides its numbers, worked out once for
// the JSON object and the Python dict: an empty text is null there (None).

#include <optional>
#include <string>
#include <string_view>

namespace hene {

struct DesignResult;

struct DesignWords {
  std::string_view model;  // of the output power
  std::string_view verdict;
  std::string_view stoppedAt;  // the stage a design stopped in; empty when accepted
  std::string reason;          // why it stopped there
  std::string_view regime;
  std::optional<int> fault;  // the fault's number, for the verdict fault
  // The converged model's, where the run computed it (written only then).
  bool converged = false;
  std::string_view verdictc, regimec;
  std::optional<int> faultc;
  // The physical model's likewise.
  bool physical = false;
  std::string_view verdicth, regimeh;
  std::optional<int> faulth;
  bool buildable = true;
  std::string_view whyNotBuildable;
};

DesignWords designWords(const DesignResult& result);

}  // namespace hene
