/*
 * Supplies the usage text of the sweep command and rejects output paths that collide, throwing
 * InputError at the first clash found.
 */
#include "sweep/sweep_options.h"

#include "base/input_error.h"
#include "files/same_path.h"

namespace hene {

std::string sweepSynopsis() {
  return "usage: hene sweep --D V --R1 V --R2 V --L V --Lr V --G V [--out FILE]\n"
         "                  [--format csv|jsonl] [--header names|units] [--plot FILE]\n"
         "                  [--jobs N] [--force] [--shard K/N]\n"
         "                  [--model dialogue|converged|both|physical|all]\n"
         "       hene sweep --designs FILE [--out FILE] [--format csv|jsonl]\n"
         "                  [--header names|units] [--plot FILE] [--jobs N] [--force]\n"
         "                  [--shard K/N] [--model dialogue|converged|both|physical|all]\n";
}

void checkOutputPaths(const SweepOptions& options) {
  // An --out of "-" is exempt from the path comparison, so it cannot clash with --plot here.
  if (options.outFile && options.plotFile && *options.outFile != "-" &&
      samePath(*options.outFile, *options.plotFile)) {
    throw InputError("--out and --plot name the same file " + *options.plotFile +
                     ": the picture would replace the table");
  }
  // With no designs file, or "-" for it, no input path is left to compare.
  if (!options.designsFile || *options.designsFile == "-") return;
  // Iterates over the members' addresses, not copies, so that the pointer comparison in the
  // message can tell which flag to name.
  for (const auto* output : {&options.outFile, &options.plotFile}) {
    if (*output && **output != "-" && samePath(**output, *options.designsFile)) {
      throw InputError(std::string(output == &options.outFile ? "--out " : "--plot ") + **output +
                       " is the designs file: it would replace the input");
    }
  }
}

}  // namespace hene
