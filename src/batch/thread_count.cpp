/*
 * Reads a thread count strictly: threadCount decides, and jobsOption turns its refusal into an
 * InputError worded by noThreadCount.
 */
#include "batch/thread_count.h"

#include <charconv>

#include "base/input_error.h"

namespace hene {

std::optional<unsigned> threadCount(std::string_view text) {
  unsigned count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // The number must fill the whole text: "8x" stops short of the end, "-1" and "" do not read,
  // 4097 is above the limit.
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMaxThreads)
    return std::nullopt;
  return count;
}

std::string noThreadCount(std::string_view text) {
  return quotedInput(text) + " is no number of threads (1 to " + std::to_string(kMaxThreads) + ")";
}

unsigned jobsOption(std::string_view text, const std::string& option) {
  const std::optional<unsigned> count = threadCount(text);
  if (!count) throw InputError("option " + option + ": " + noThreadCount(text));
  return *count;
}

}  // namespace hene
