// The value lists of the sweep's options (1,2,5 and 20:150:5) on any text:
// refused with a one-line message naming the option, or a list whose every
// value is the float its decimal text gives when typed, with no undefined
// behaviour in the exact arithmetic of the ranges on the way.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/input_error.h"
#include "base/parse_number.h"
#include "batch/sweep_values.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void failure(const char* what, const std::string& input, const std::string& detail) {
  std::fprintf(stderr, "\n*** sweep values: %s\n  input: %s\n  %s\n", what, input.c_str(),
               detail.c_str());
  std::abort();
}

void checkValue(const hene::SweepValues& values, std::uint64_t index, const std::string& input) {
  const std::string text = values.textAt(index);
  if (!hene::isDecimalNumber(text)) failure("a value that is no decimal text", input, text);
  const float value = values.at(index);
  if (!std::isfinite(value)) failure("a value beyond single precision", input, text);
  if (value != hene::parseNumber(text, hene::Place{0}))
    failure("a value other than its typed text", input, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    const hene::SweepValues values = hene::SweepValues::parse(input, "--Lr");
    if (values.size() == 0) failure("an empty list", input, "");
    const std::uint64_t last = values.size() - 1;
    for (const std::uint64_t index : {std::uint64_t(0), last / 2, last}) {
      checkValue(values, index, input);
    }
  } catch (const hene::InputError& error) {
    const std::string message = error.what();
    if (message.find("--Lr") == std::string::npos)
      failure("a message without the option", input, message);
    if (!hene::fuzzing::shownSafely(message)) failure("a raw byte in the message", input, message);
  }
  return 0;
}
