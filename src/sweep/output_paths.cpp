#include "sweep/output_paths.h"

#include "files/same_path.h"
#include "sweep/sweep_error.h"
#include "sweep/sweep_options.h"

namespace hene {

void checkOutputPaths(const SweepOptions& options) {
  if (options.outFile && options.plotFile && samePath(*options.outFile, *options.plotFile)) {
    throw SweepInputError("--out and --plot name the same file " + *options.plotFile +
                          ": the picture would replace the table");
  }
  if (!options.designsFile || *options.designsFile == "-") return;
  for (const auto* output : {&options.outFile, &options.plotFile}) {
    if (*output && samePath(**output, *options.designsFile)) {
      throw SweepInputError(std::string(output == &options.outFile ? "--out " : "--plot ") +
                            **output + " is the designs file: it would replace the input");
    }
  }
}

}  // namespace hene
