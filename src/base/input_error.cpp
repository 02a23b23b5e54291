#include "base/input_error.h"

#include <cstdint>

namespace hene {

namespace {

// The code point of a well-formed UTF-8 sequence at the start of `text` and
// its length; length 0 for a byte that starts none (a stray continuation, an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

Utf8Character firstCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0, least = 0;
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

// Characters that move the cursor, end a line or turn the text around on the
// screen: told by their number, never written.
bool isHidden(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0xAD ||
         (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
         (code >= 0x2060 && code <= 0x206F) || code == 0xFEFF;
}

void appendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char hex[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out.push_back(hex[(value >> shift) & 15]);
}

// Appends `text` as a message shows it, at most `most` characters of it;
// returns the bytes taken. A line break is kept where `lineBreaks` allows it.
std::size_t appendShown(std::string& out, std::string_view text, std::size_t most,
                        bool lineBreaks) {
  std::size_t characters = 0, at = 0;
  for (; at < text.size() && characters < most; ++characters) {
    const Utf8Character character = firstCharacter(text.substr(at));
    if (character.length == 0) {
      out += "\\x";
      appendHex(out, static_cast<unsigned char>(text[at]), 2);
      ++at;
      continue;
    }
    if (lineBreaks && character.code == '\n') {
      out.push_back('\n');
    } else if (character.code < 0x80 && isHidden(character.code)) {
      out += "\\x";
      appendHex(out, character.code, 2);
    } else if (isHidden(character.code)) {
      out += "\\u";
      appendHex(out, character.code, 4);
    } else {
      out.append(text.substr(at, character.length));
    }
    at += character.length;
  }
  return at;
}

}  // namespace

std::string quotedInput(std::string_view text) {
  constexpr std::size_t shown = 40;
  std::string out = "'";
  const std::size_t taken = appendShown(out, text, shown, false);
  out += taken < text.size() ? "'..." : "'";
  if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) out += " (a trailing space)";
  return out;
}

std::string shownText(std::string_view text) {
  std::string out;
  appendShown(out, text, text.size(), true);
  return out;
}

}  // namespace hene
