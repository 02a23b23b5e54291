#pragma once
// Checks of the files a sweep is asked to write, made before any work: two
// outputs to one file, or an output over the designs file it reads, would
// lose one of them.

namespace hene {

struct SweepOptions;

// Throws SweepInputError.
void checkOutputPaths(const SweepOptions& options);

}  // namespace hene
