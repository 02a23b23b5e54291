/*
 * Turns the options of a sweep into a checked plan before any design is run. The designs come from
 * the caller, from a designs file or from the grid of the input texts. They are counted, cut to a
 * share if one is asked for, and then held against the limits on size and picture. A request that
 * cannot be met ends in an InputError.
 */
#include "sweep/sweep_plan.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <istream>

#include "base/input_error.h"
#include "batch/available_cores.h"
#include "batch/designs_file.h"
#include "files/fd_stream.h"
#include "files/input_file.h"

namespace hene {

namespace {

std::unique_ptr<DesignList> makeDesigns(const SweepOptions& options, const SweepWords& words,
                                        unsigned jobs) {
  bool anyInput = false;
  for (const auto& input : options.inputs) anyInput = anyInput || input.has_value();
  if (options.designsFile) {
    if (anyInput)
      throw InputError("--designs takes every input from the file: give no --D ... --G with it");
    const std::string& path = *options.designsFile;
    // openInputFile() gives the cause here for the message below. The descriptor has to outlive
    // the buffer and the stream, which read through it.
    std::string reason;
    const InputDescriptor file = openInputFile(path, reason);
    if (!file) throw InputError("cannot read the designs file " + path + ": " + reason);
    FdStreamBuf buffer(file.get());
    std::istream in(&buffer);
    const std::string name = path == "-" ? "standard input" : path;
    // Reading uses no more threads than there are cores: 64 jobs on 8 cores read with 8.
    auto table = readDesignsFile(in, name, kMaxDesignsInFile, std::min(jobs, availableCores()));
    // A stream shows a failed read as the end of its input, so a table cut short could pass for a
    // whole one. Only the buffer's own error tells them apart.
    if (buffer.error() != 0) {
      throw InputError("cannot read the designs file " + name + ": " +
                       std::strerror(buffer.error()));
    }
    return std::make_unique<DesignTable>(std::move(table));
  }
  std::array<SweepValues, kInputCount> axes;
  for (int input = 0; input < kInputCount; ++input) {
    const std::string option = "--" + std::string(kInputNames[std::size_t(input)]);
    const auto& text = options.inputs[std::size_t(input)];
    if (!text) {
      throw InputError("no " + option + ": every input needs a value, a list or a range (or give " +
                       std::string(words.designs) + ")");
    }
    // The option's name goes along so that a mistake in the text can be reported under it.
    axes[std::size_t(input)] = SweepValues::parse(*text, option);
  }
  return std::make_unique<DesignGrid>(std::move(axes));
}

}  // namespace

SweepPlan planSweep(const SweepOptions& options, const SweepWords& words,
                    std::unique_ptr<DesignList> given) {
  SweepPlan plan;
  // Settled first, because reading a designs file takes its thread count from it.
  plan.jobs = options.jobs != 0 ? options.jobs : availableCores();
  plan.whole = given ? std::move(given) : makeDesigns(options, words, plan.jobs);
  if (plan.whole->size() == 0) throw InputError("no designs to run");
  // The largest 64-bit number stands for a count that does not fit. It is refused before a share
  // is worked out from it.
  if (plan.whole->size() == UINT64_MAX) throw InputError("more designs than can be counted");
  // A share beyond the last design is empty: its table has the header only.
  if (options.shard) {
    plan.designs = std::make_unique<DesignSlice>(
        DesignSlice::share(*plan.whole, options.shard->number, options.shard->count));
  } else {
    // Without a share, whole is left null. With one, it stays in the plan beside the slice made
    // from it.
    plan.designs = std::move(plan.whole);
  }
  // The limit applies to the share, not the whole: 20 million designs in four equal shares are 5
  // million each and need no forcing. Exactly 10000000 still pass.
  const std::uint64_t count = plan.designs->size();
  if (options.shard && options.plotFile) {
    throw InputError("--plot draws a whole sweep: a share of one (--shard) has no picture");
  }
  if (count > kMaxDesignsUnforced && !options.force) {
    throw InputError(std::to_string(count) + " designs: more than 10000000 run only with " +
                     std::string(words.force));
  }
  plan.swept = plan.designs->sweptInputs();
  if (options.plotFile) {
    plan.plotFormat = plotFormatFor("--plot", *options.plotFile);
    // SweepPlot has one or two axes, so a sweep that varies nothing has no picture either.
    if (plan.swept.empty() || plan.swept.size() > 2) {
      throw InputError("--plot draws a sweep over one or two inputs; this one varies " +
                       std::to_string(plan.swept.size()));
    }
  }
  return plan;
}

}  // namespace hene
