#pragma once
// The parsers of the studies' option values, one per kind, each throwing
// InputError that names the option: "option --samples: 'x' is no whole
// number from 1 to 10000000". --jobs is batch/thread_count.h's.

#include <cstdint>
#include <string>

namespace hene {

// A whole number within lo..hi.
std::uint64_t countOption(const std::string& text, const std::string& option, std::uint64_t lo,
                          std::uint64_t hi);
// A number above 0.
double positiveOption(const std::string& text, const std::string& option);
// A number of at least 0.
double nonNegativeOption(const std::string& text, const std::string& option);

}  // namespace hene
