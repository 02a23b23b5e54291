/*
 * Runs one design, writes it as text, CSV or JSON and then draws the sheet if one was asked for.
 * runDesignCommand goes in stages, each with its own exit status: the options are checked and the
 * plot file opened before anything is computed, the finished text goes to streams.out in one
 * write, and the drawing comes last, so that when it fails the design is already written.
 */
#include "cli/design_command.h"

#include "base/exit_statuses.h"
#include "base/input_error.h"
#include "batch/batch_output.h"
#include "batch/output_paths.h"
#include "design/design_json.h"
#include "design/design_report.h"
#include "design/design_run.h"
#include "design/design_sheet.h"
#include "design/design_trace.h"
#include "design/result_csv.h"
#include "files/fd_stream.h"

namespace hene {

std::string designSynopsis() {
  return "usage: hene design --D V --R1 V --R2 V --L V --Lr V --G V [--format text|csv|json]\n"
         "                   [--digits N | --exact] [--header names|units] [--plot FILE]\n"
         "                   [--model dialogue|converged|both|physical|all]\n";
}

int runDesignCommand(const DesignOptions& options, const CommandStreams& streams) {
  std::ostream& out = streams.out;
  std::ostream& err = streams.err;
  DesignInputs inputs;
  std::optional<ReplacingFile> plotFile;
  std::optional<PlotFormat> plotFormat;
  BatchOutput output("hene design", designSynopsis(), streams);
  if (!output.prepared([&] {
        inputs = singleDesignInputs(options.inputs);
        if (options.exact && options.digits)
          throw InputError("--digits and --exact: give one of them");
        // An option that would change nothing is a mistake about the form.
        const char* formatName = options.format == DesignFormat::Text  ? "text"
                                 : options.format == DesignFormat::Csv ? "csv"
                                                                       : "json";
        // digits and exact are not both set from here on, so the message can name the one that was
        // given: --digits 7 --format json is refused as a mistake about --digits.
        if (options.format != DesignFormat::Text && (options.digits || options.exact)) {
          throw InputError(std::string(options.digits ? "--digits" : "--exact") +
                           " shapes the text; --format " + formatName + " keeps every value exact");
        }
        if (options.format != DesignFormat::Csv && options.unitsHeader) {
          throw InputError(std::string("--header units shapes the CSV header; --format ") +
                           formatName + " has none");
        }
        // Set whenever a plot was asked for, which is why the drawing step can dereference
        // plotFormat unchecked. It comes before openOutput, so a name refused here leaves no file
        // opened.
        if (options.plotFile) plotFormat = plotFormatFor("--plot", *options.plotFile);
        openOutput(plotFile, options.plotFile);
      })) {
    return batch_status::badInput;
  }
  DesignTrace trace;
  // The trace is asked for only when a sheet will be drawn, its one reader here.
  const DesignResult result = runDesign(inputs, plotFile ? &trace : nullptr, options.model);

  std::string text;
  switch (options.format) {
    case DesignFormat::Text:
      // The default of 5 is filled in here and not in DesignOptions, since an empty digits is how
      // the checks above tell that --digits was not given.
      text = designReport(result, {options.digits.value_or(5), options.exact});
      break;
    case DesignFormat::Csv:
      text = designCsvHeader(options.model);
      // Done before the row is appended, so that withUnits sees the header alone.
      if (options.unitsHeader) text = withUnits(text);
      appendDesignCsvRow(text, result);
      break;
    case DesignFormat::Json:
      text = designJsonText(result, true) + '\n';
      break;
  }
  out.write(text.data(), std::streamsize(text.size()));
  // Flushed before the test, because a buffered write can seem to succeed and fail only when it
  // reaches its destination.
  out.flush();
  if (!out) {
    const std::string reason = streamFailureReason(out);
    err << "hene design: cannot write the design" << (reason.empty() ? "" : ": " + reason) << '\n';
    return batch_status::outputFailed;
  }
  if (plotFile) {
    const GnuplotOutcome drawn = drawDesignSheet(result, trace, {}, *plotFormat, *plotFile);
    if (!output.plotted(drawn, "the design is written")) return batch_status::plotFailed;
  }
  return batch_status::done;
}

}  // namespace hene
