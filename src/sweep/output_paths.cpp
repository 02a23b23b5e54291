/*
 * Refuses output paths that would overwrite each other or the input, and opens the outputs. The
 * checks only compare paths, so a clash can be reported before openOutput touches a file. Each
 * failure is thrown as a SweepInputError with text for the user.
 */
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
  // The name "-" is not compared as a path.
  if (!options.designsFile || *options.designsFile == "-") return;
  // Pointers to the options, so that the address tells which option the message must name.
  for (const auto* output : {&options.outFile, &options.plotFile}) {
    if (*output && samePath(**output, *options.designsFile)) {
      throw SweepInputError(std::string(output == &options.outFile ? "--out " : "--plot ") +
                            **output + " is the designs file: it would replace the input");
    }
  }
}

void checkOutputPaths(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Starting at i + 1 compares each pair once and no output with itself.
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const auto &a = *outputs[i].second, &b = *outputs[j].second;
      if (a && b && samePath(*a, *b)) {
        throw SweepInputError(outputs[i].first + " and " + outputs[j].first +
                              " name the same file " + *a);
      }
    }
  }
}

void openOutput(std::optional<ReplacingFile>& file, const std::optional<std::string>& path) {
  // Without a path, file is left as it was.
  if (!path) return;
  file.emplace(*path);
  if (!file->ok()) throw SweepInputError("cannot write " + *path + ": " + file->reason());
}

}  // namespace hene
