#include "cli/sweep_command.h"
#include "batch/available_cores.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "base/input_error.h"
#include "batch/batch_output.h"
#include "batch/batch_status.h"
#include "batch/design_list.h"
#include "batch/designs_file.h"
#include "batch/output_paths.h"
#include "batch/sweep_runner.h"
#include "design/design_json.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "files/fd_stream.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_plot.h"

namespace hene {

namespace {

constexpr std::uint64_t kMaxDesignsUnforced = 10'000'000;

std::unique_ptr<DesignList> makeDesigns(const SweepOptions& options, unsigned jobs) {
  bool anyInput = false;
  for (const auto& input : options.inputs) anyInput = anyInput || input.has_value();
  if (options.designsFile) {
    if (anyInput)
      throw InputError("--designs takes every input from the file: give no --D ... --G with it");
    const std::string& path = *options.designsFile;
    std::string reason;
    const int fd = openInputFile(path, reason);
    if (fd < 0) throw InputError("cannot read the designs file " + path + ": " + reason);
    FdStreamBuf buffer(fd);
    std::istream in(&buffer);
    const std::string name = path == "-" ? "standard input" : path;
    auto table = [&] {
      try {
        return readDesignsFile(in, name, kMaxDesignsInFile, std::min(jobs, availableCores()));
      } catch (...) {
        if (fd != 0) ::close(fd);
        throw;
      }
    }();
    if (fd != 0) ::close(fd);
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
      throw InputError("no " + option +
                       ": every input needs a value, a list or a range (or give --designs FILE)");
    }
    axes[std::size_t(input)] = SweepValues::parse(*text, option);
  }
  return std::make_unique<DesignGrid>(std::move(axes));
}

struct Plan {
  std::unique_ptr<DesignList> whole;
  std::unique_ptr<DesignList> designs;  // the whole, or the share of --shard
  std::optional<PlotFormat> plotFormat;
  std::vector<int> swept;
  unsigned jobs = 1;
};

Plan makePlan(const SweepOptions& options) {
  Plan plan;
  plan.jobs = options.jobs != 0 ? options.jobs : availableCores();
  plan.whole = makeDesigns(options, plan.jobs);
  if (plan.whole->size() == 0) throw InputError("no designs to run");
  if (plan.whole->size() == UINT64_MAX) throw InputError("more designs than can be counted");
  // A share beyond the last design is empty: its table has the header only.
  if (options.shard) {
    plan.designs = std::make_unique<DesignSlice>(
        DesignSlice::share(*plan.whole, options.shard->number, options.shard->count));
  } else {
    plan.designs = std::move(plan.whole);
  }
  const std::uint64_t count = plan.designs->size();
  if (options.shard && options.plotFile) {
    throw InputError("--plot draws a whole sweep: a share of one (--shard) has no picture");
  }
  if (count > kMaxDesignsUnforced && !options.force) {
    throw InputError(std::to_string(count) + " designs: more than 10000000 run only with --force");
  }
  plan.swept = plan.designs->sweptInputs();
  if (options.plotFile) {
    plan.plotFormat = plotFormatOf(*options.plotFile);
    if (!plan.plotFormat)
      throw InputError("--plot " + *options.plotFile + ": the file must end in .svg or .png");
    if (plan.swept.empty() || plan.swept.size() > 2) {
      throw InputError("--plot draws a sweep over one or two inputs; this one varies " +
                       std::to_string(plan.swept.size()));
    }
  }
  return plan;
}

}  // namespace

int runSweepCommand(const SweepOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene sweep", sweepSynopsis(), streams);
  Plan plan;
  // Both outputs go through a temporary file beside their target, made now so
  // that a directory that cannot take them is told before any work.
  std::optional<ReplacingFile> tableFile, plotFile;
  if (!output.prepared([&] {
        plan = makePlan(options);
        checkOutputPaths(options);
        openOutput(tableFile, options.outFile);
        openOutput(plotFile, options.plotFile);
      })) {
    return batch_status::badInput;
  }

  std::optional<SweepPlot> plot;
  if (plan.plotFormat) plot.emplace(plan.swept);
  output.startProgress(plan.designs->size(), !tableFile);

  RowOutput table(tableFile, streams.out);
  if (!options.jsonLines)
    table.text = options.unitsHeader ? withUnits(buildableCsvHeader()) : buildableCsvHeader();
  bool writeFailed = false;
  std::uint64_t designsDone = 0;
  SweepCallbacks callbacks;
  // The rows are made on the worker threads and joined here in order.
  if (options.jsonLines) {
    callbacks.format = [](std::string& out, const DesignResult& result) {
      out += designJsonText(result, false);
      out += '\n';
    };
  } else {
    callbacks.format = appendBuildableCsvRow;
  }
  callbacks.formatted = [&](std::string_view rows) { table.text.append(rows); };
  if (plot) callbacks.result = [&](const DesignResult& result) { plot->add(result); };
  callbacks.progress = [&](std::uint64_t done) {
    designsDone = done;
    if (!table.flushIfFull()) {
      writeFailed = true;
      throw std::runtime_error("write failed");
    }
    output.progress(done);
  };
  try {
    runSweep(*plan.designs, plan.jobs, callbacks);
    writeFailed = !table.finish();
  } catch (const std::runtime_error&) {
    if (!writeFailed) throw;
  }
  output.finishProgress();
  if (writeFailed) {
    std::string detail = table.reason() + "; " + std::to_string(designsDone) + " of " +
                         std::to_string(plan.designs->size()) + " designs were done";
    if (tableFile) detail += ", " + *options.outFile + " is left as it was";
    output.cannotWrite(
        "the table to " + (tableFile ? *options.outFile : std::string("standard output")), detail);
    return batch_status::outputFailed;
  }

  if (plot && !output.plotted(
                  [&](const std::string& dataName, const std::string& pictureName) {
                    return plot->scriptText(dataName, pictureName, *plan.plotFormat);
                  },
                  plot->dataText(), *plotFile, "the table is written")) {
    return batch_status::plotFailed;
  }
  return batch_status::done;
}

}  // namespace hene
