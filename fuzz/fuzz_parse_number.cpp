// Typed lines against the exact reference reading: the same number, or the
// same overflow fault. Only characters that line input accepts reach the line.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "../tests/reference/number_reference.h"
#include "base/fault.h"
#include "base/parse_number.h"
#include "fuzz_support.h"

namespace {

std::string describeAnswer(const std::optional<float>& answer) {
  return answer ? hene::fuzzing::describe(*answer) : "fault 6";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line;
  for (std::size_t k = 0; k < size && line.size() < 255; ++k) {
    if (data[k] >= 32 && data[k] <= 126) line.push_back(static_cast<char>(data[k]));
  }
  const std::optional<float> expected = hene::reference::typedNumber(line);
  std::optional<float> actual;
  try {
    actual = hene::parseNumber(line, hene::Place{0});
  } catch (const hene::Fault& fault) {
    if (fault.number != hene::fault::overflow) {
      hene::fuzzing::disagreement("parseNumber", hene::fuzzing::quoted(line),
                                  describeAnswer(expected),
                                  "fault " + std::to_string(fault.number));
    }
  }
  // The sign of a zero answer cannot be seen anywhere, so it is not compared.
  const bool same =
      expected.has_value() == actual.has_value() &&
      (!expected || *expected == *actual || (std::isnan(*expected) && std::isnan(*actual)));
  if (!same) {
    hene::fuzzing::disagreement("parseNumber", hene::fuzzing::quoted(line),
                                describeAnswer(expected), describeAnswer(actual));
  }
  return 0;
}
