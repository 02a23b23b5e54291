#include "cli/design_command.h"

#include "batch/batch_output.h"
#include "batch/batch_status.h"
#include "design/design_json.h"
#include "design/design_report.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "files/fd_stream.h"

namespace hene {

std::string designSynopsis() {
  return "usage: hene design --D V --R1 V --R2 V --L V --Lr V --G V [--format text|csv|json]\n";
}

int runDesignCommand(const DesignOptions& options, const CommandStreams& streams) {
  std::ostream& out = streams.out;
  std::ostream& err = streams.err;
  DesignInputs inputs;
  BatchOutput output("hene design", designSynopsis(), streams);
  if (!output.prepared([&] { inputs = singleDesignInputs(options.inputs); })) {
    return batch_status::badInput;
  }
  const DesignResult result = runDesign(inputs);

  std::string text;
  switch (options.format) {
    case DesignFormat::Text:
      text = designReport(result);
      break;
    case DesignFormat::Csv:
      text = buildableCsvHeader();
      appendBuildableCsvRow(text, result);
      break;
    case DesignFormat::Json:
      text = designJsonText(result, true) + '\n';
      break;
  }
  out.write(text.data(), std::streamsize(text.size()));
  out.flush();
  if (!out) {
    const std::string reason = streamFailureReason(out);
    err << "hene design: cannot write the design" << (reason.empty() ? "" : ": " + reason) << '\n';
    return batch_status::outputFailed;
  }
  return batch_status::done;
}

}  // namespace hene
