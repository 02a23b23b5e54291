#pragma once
// Checks of the files a batch command is asked to write, made before any
// work: two outputs to one file, or an output over the designs file it reads,
// would lose one of them. Each output goes through a temporary file beside
// its target, made before any work too.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/replacing_file.h"

namespace hene {

// An output option and the file it names, if given.
using NamedOutput = std::pair<std::string, const std::optional<std::string>*>;
// "-": the output goes to standard output, as "--designs -" reads standard input.
bool isStandardOutput(const std::optional<std::string>& path);

// Throws InputError when two outputs name one file (only one would be left)
// or both are standard output.
void checkOutputPaths(const std::vector<NamedOutput>& outputs);

// Makes the temporary file of an output, if given and not "-"; throws
// InputError with the reason when it cannot be made.
void openOutput(std::optional<ReplacingFile>& file, const std::optional<std::string>& path);

}  // namespace hene
