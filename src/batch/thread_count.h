#pragma once
// How many threads a batch command is asked to run on (--jobs, jobs=).

#include <optional>
#include <string>
#include <string_view>

namespace hene {

inline constexpr unsigned kMaxThreads = 4096;

// The number a text gives, 1 to kMaxThreads; none for any other text.
std::optional<unsigned> threadCount(std::string_view text);
// "'TEXT' is no number of threads (1 to 4096)"
std::string noThreadCount(std::string_view text);
// The number of threads of --jobs, or throws InputError naming `option`.
unsigned jobsOption(std::string_view text, const std::string& option);

}  // namespace hene
