#pragma once
// What `hene sweep` was asked for.

#include <array>
#include <optional>
#include <string>

#include "batch/design_list.h"
#include "batch/shards.h"

namespace hene {

struct SweepOptions {
  std::array<std::optional<std::string>, kInputCount> inputs;  // --D ... --G as given
  std::optional<std::string> designsFile;
  std::optional<std::string> outFile;
  std::optional<std::string> plotFile;
  bool jsonLines = false;  // --format jsonl: one JSON object a design instead of the CSV
  unsigned jobs = 0;       // 0: one per core
  bool force = false;
  bool unitsHeader = false;    // --header units: P[mW]
  std::optional<Shard> shard;  // --shard K/N: only that share of the designs
};

// The usage lines of the sweep, at the top of its help and under a mistake.
std::string sweepSynopsis();

// Two of the designs file, --out and --plot naming one file would lose one
// of them: throws InputError.
void checkOutputPaths(const SweepOptions& options);

}  // namespace hene
