#include "cli/sweep_command.h"

#include <iostream>
#include <memory>
#include <optional>

#include "base/exit_statuses.h"
#include "base/input_error.h"
#include "batch/batch_output.h"
#include "batch/design_list.h"
#include "batch/design_runs.h"
#include "batch/output_paths.h"
#include "batch/shards.h"
#include "design/design_json.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "files/replacing_file.h"
#include "sweep/sweep_options.h"
#include "sweep/sweep_plan.h"
#include "sweep/sweep_plot.h"

namespace hene {

int runSweepCommand(const SweepOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene sweep", sweepSynopsis(), streams);
  SweepPlan plan;
  // Both outputs go through a temporary file beside their target, made now so
  // that a directory that cannot take them is told before any work.
  std::optional<ReplacingFile> tableFile, plotFile;
  if (!output.prepared([&] {
        plan = planSweep(options);
        if (options.jsonLines && options.unitsHeader) {
          throw InputError("--header units shapes the CSV header; --format jsonl has none");
        }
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
  if (options.shard) {
    table.text = shareLine(*options.shard, plan.whole->size(),
                           sweepFingerprint(*plan.whole, options.model), options.jsonLines);
  }
  if (!options.jsonLines) {
    table.text += options.unitsHeader ? withUnits(designCsvHeader(options.model))
                                      : designCsvHeader(options.model);
  }
  bool writeFailed = false;
  std::uint64_t designsDone = 0;
  DesignRunCallbacks callbacks;
  // The rows are made on the worker threads and joined here in order.
  if (options.jsonLines) {
    callbacks.format = [](std::string& out, const DesignResult& result) {
      out += designJsonText(result, false);
      out += '\n';
    };
  } else {
    callbacks.format = appendDesignCsvRow;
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
    runDesigns(*plan.designs, plan.jobs, callbacks, options.model);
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
