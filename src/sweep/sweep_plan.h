#pragma once
// A sweep as asked for, checked before anything runs: its designs (the grid
// of the inputs' texts, a designs file, or designs given as they are), the
// share of them to run, its picture and its threads. The same for hene sweep
// and for the Python module, which name the options in their own words.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "batch/design_list.h"
#include "plot/plot_format.h"
#include "sweep/sweep_options.h"

namespace hene {

// Designs in one sweep beyond which it runs only when forced.
inline constexpr std::uint64_t kMaxDesignsUnforced = 10'000'000;

// How the mistakes name what to give instead of the inputs and how to force
// a long sweep.
struct SweepWords {
  std::string_view designs;  // "--designs FILE"
  std::string_view force;    // "--force"
};
inline constexpr SweepWords kCommandLineWords{"--designs FILE", "--force"};

struct SweepPlan {
  std::unique_ptr<DesignList> whole;
  std::unique_ptr<DesignList> designs;  // the whole, or the share of --shard
  std::optional<PlotFormat> plotFormat;
  std::vector<int> swept;
  unsigned jobs = 1;
};

// Throws InputError for a sweep that cannot run: no or too many designs, a
// malformed value, a designs file that cannot be read, a picture that cannot
// be drawn. `given`, when not null, are the designs (options.inputs and
// options.designsFile are then not read).
SweepPlan planSweep(const SweepOptions& options, const SweepWords& words = kCommandLineWords,
                    std::unique_ptr<DesignList> given = nullptr);

}  // namespace hene
