// The mask format against the exact decimal reference. The first byte picks
// the mask (the program's own ten, or # counts before and after the point);
// the rest is the value as for the plain format.

#include <cmath>
#include <cstdint>
#include <string>

#include "../tests/reference/number_reference.h"
#include "base/number_format.h"
#include "fuzz_support.h"

namespace {

struct Mask {
  int integerPlaces;
  int decimals;
};

constexpr Mask programMasks[] = {{2, 2}, {3, 1}, {2, 1}, {4, 0}, {1, 4},
                                 {2, 3}, {3, 2}, {1, 2}, {1, 3}, {1, 5}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned pick = data[0];
  const Mask mask = pick < 160
                        ? programMasks[pick % 10]
                        : Mask{1 + static_cast<int>(pick % 8), static_cast<int>(pick / 8 % 8)};
  const double value = hene::fuzzing::valueFromBytes(data + 1, size - 1);
  if (!std::isfinite(value)) return 0;  // checked arithmetic never lets one through
  std::string text(static_cast<std::size_t>(mask.integerPlaces), '#');
  if (mask.decimals > 0) text += "." + std::string(static_cast<std::size_t>(mask.decimals), '#');
  const std::string expected =
      hene::reference::maskFormat(mask.integerPlaces, mask.decimals, value);
  const std::string actual = hene::formatUsing(text, value);
  if (actual != expected) {
    hene::fuzzing::disagreement(
        "formatUsing", hene::fuzzing::quoted(text) + " with " + hene::fuzzing::describe(value),
        hene::fuzzing::quoted(expected), hene::fuzzing::quoted(actual));
  }
  return 0;
}
