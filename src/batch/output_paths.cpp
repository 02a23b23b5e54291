/*
 * Guards the outputs of a command: checkOutputPaths compares the paths in pairs, and openOutput
 * makes the file that an output is written through. An output not given takes part in neither, and
 * standard output needs no file.
 */
#include "batch/output_paths.h"

#include "base/input_error.h"
#include "files/same_path.h"

namespace hene {

void checkOutputPaths(const std::vector<NamedOutput>& outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = i + 1; j < outputs.size(); ++j) {
      const auto &a = *outputs[i].second, &b = *outputs[j].second;
      // Standard output is settled before samePath, so "-" is not compared as the name of a file.
      if (isStandardOutput(a) && isStandardOutput(b)) {
        throw InputError(outputs[i].first + " and " + outputs[j].first +
                         " both name standard output (-): give one of them a file");
      }
      if (a && b && !isStandardOutput(a) && !isStandardOutput(b) && samePath(*a, *b)) {
        throw InputError(outputs[i].first + " and " + outputs[j].first + " name the same file " +
                         *a);
      }
    }
  }
}

bool isStandardOutput(const std::optional<std::string>& path) { return path && *path == "-"; }

void openOutput(std::optional<ReplacingFile>& file, const std::optional<std::string>& path) {
  if (!path || isStandardOutput(path)) return;
  // Built in place in the caller's optional, which stays empty for an output that needs no file.
  file.emplace(*path);
  if (!file->ok()) throw InputError("cannot write " + *path + ": " + file->reason());
}

}  // namespace hene
