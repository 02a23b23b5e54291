#pragma once
// Helpers shared by the fuzz targets: reading a value out of the fuzzer's bytes
// and describing values in a failure report.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace hene::fuzzing {

// Fewer than 8 bytes are a float's bits (the stored quantities), 8 or more a
// double's (an unstored result of a formula).
inline double valueFromBytes(const std::uint8_t* data, std::size_t size) {
  if (size < 8) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, data, size < 4 ? size : 4);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
  }
  double value;
  std::memcpy(&value, data, 8);
  return value;
}

inline std::string describe(double value) {
  char text[96];
  std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
  return text;
}

inline std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

[[noreturn]] inline void disagreement(const std::string& what, const std::string& input,
                                      const std::string& expected, const std::string& actual) {
  std::fprintf(stderr,
               "\n*** %s disagrees with the reference\n  input:    %s\n"
               "  expected: %s\n  actual:   %s\n",
               what.c_str(), input.c_str(), expected.c_str(), actual.c_str());
  std::abort();
}

}  // namespace hene::fuzzing
