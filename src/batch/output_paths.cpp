/*
 * Refuses outputs that share a file, then opens the temporary file of each one wanted.
 */
#include "batch/output_paths.h"

#include "base/input_error.h"
#include "files/same_path.h"

namespace hene {

void checkOutputPaths(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Starting at i + 1 compares each pair once and no output with itself; options not given are
    // passed over, so two absent ones do not clash.
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const auto &a = *outputs[i].second, &b = *outputs[j].second;
      if (a && b && samePath(*a, *b)) {
        throw InputError(outputs[i].first + " and " + outputs[j].first + " name the same file " +
                         *a);
      }
    }
  }
}

void openOutput(std::optional<ReplacingFile>& file, const std::optional<std::string>& path) {
  if (!path) return;
  file.emplace(*path);
  if (!file->ok()) throw InputError("cannot write " + *path + ": " + file->reason());
}

}  // namespace hene
