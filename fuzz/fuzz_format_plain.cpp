// The plain number format against the exact decimal reference, for floats
// (short inputs) and doubles (8 bytes and more).

#include <cmath>
#include <cstdint>

#include "../tests/reference/number_reference.h"
#include "base/number_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const double value = hene::fuzzing::valueFromBytes(data, size);
  if (!std::isfinite(value)) return 0;  // checked arithmetic never lets one through
  const std::string expected = hene::reference::plainFormat(value);
  const std::string actual = hene::formatPlain(value);
  if (actual != expected) {
    hene::fuzzing::disagreement("formatPlain", hene::fuzzing::describe(value),
                                hene::fuzzing::quoted(expected), hene::fuzzing::quoted(actual));
  }
  return 0;
}
