/*
 * Runs one design and writes it as text, CSV or JSON. The output is built whole as one string
 * before the first write, and messages go to err alone, so bad input leaves out untouched.
 */
#include "design/design_command.h"

#include <cerrno>
#include <cstring>

#include "design/design_json.h"
#include "design/design_report.h"
#include "resonator/loss_tables.h"
#include "sweep/design_run.h"
#include "sweep/result_csv.h"
#include "sweep/sweep_error.h"

namespace hene {

int runDesignCommand(const DesignOptions& options, std::ostream& out, std::ostream& err) {
  DesignInputs inputs;
  try {
    inputs = singleDesignInputs(options.inputs);
  } catch (const SweepInputError& error) {
    err << "hene design: " << error.what() << '\n';
    return design_status::badInput;
  }
  LossTables tables;
  loadLossTables(tables);
  const DesignResult result = runDesign(inputs, tables);

  std::string text;
  switch (options.format) {
    case DesignFormat::Text:
      text = designReport(result);
      break;
    case DesignFormat::Csv:
      text = csvHeader();
      appendCsvRow(text, result);
      break;
    case DesignFormat::Json:
      text = designJsonText(result, true) + '\n';
      break;
  }
  // A stream need not set errno: cleared here, it names a reason only when this write or flush
  // left one.
  errno = 0;
  out.write(text.data(), std::streamsize(text.size()));
  out.flush();
  if (!out) {
    // Saved at once: writing to err could change errno.
    const int reason = errno;
    err << "hene design: cannot write the output";
    if (reason != 0) err << ": " << std::strerror(reason);
    err << '\n';
    return design_status::outputFailed;
  }
  return design_status::done;
}

}  // namespace hene
