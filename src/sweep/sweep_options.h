#pragma once
// The arguments of `hene sweep`.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/design_list.h"

namespace hene {

struct SweepOptions {
  std::array<std::optional<std::string>, kInputCount> inputs;  // --D ... --G as given
  std::optional<std::string> designsFile;
  std::optional<std::string> outFile;
  std::optional<std::string> plotFile;
  unsigned jobs = 0;  // 0: one per core
  bool force = false;
  bool help = false;
};

// The arguments after the word sweep. Throws SweepInputError on an unknown
// option, a missing or repeated value, or a --jobs that is no count.
SweepOptions parseSweepOptions(const std::vector<std::string_view>& arguments);

// The usage lines of the sweep, for a mistake.
std::string sweepSynopsis();
// The whole text of `hene sweep --help`, and the sweep part of `hene --help`.
std::string sweepUsage();

}  // namespace hene
