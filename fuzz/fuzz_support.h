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

// Whether a message can go to a terminal as it is: well-formed UTF-8 with no
// character that moves the cursor, ends a line or turns the text around (C0
// and C1 controls, DEL, soft hyphen, zero-width and direction marks, line and
// paragraph separators, the byte-order mark). A user's text in a message is
// shown that way or escaped.
inline bool shownSafely(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= 0x80) {
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
      } else {
        return false;
      }
      if (text.size() - at < length) return false;
      for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return false;
        code = (code << 6) | (byte(i) & 0x3F);
      }
      const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xAD ||
        (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
        (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF)
      return false;
    at += length;
  }
  return true;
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
