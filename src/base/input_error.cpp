/*
 * Escapes the quoted text byte by byte, so a multi-byte character shows as several \xHH groups.
 */
#include "base/input_error.h"

namespace hene {

std::string quotedInput(std::string_view text) {
  constexpr std::size_t shown = 40;
  static constexpr char hex[] = "0123456789abcdef";
  std::string out = "'";
  // The limit counts input bytes: forty escaped ones fill 160 characters.
  for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      out.push_back(char(byte));
    } else {
      out += "\\x";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 15]);
    }
  }
  out += text.size() > shown ? "'..." : "'";
  return out;
}

}  // namespace hene
