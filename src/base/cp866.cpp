/*
 * Converts between code page 866 bytes, UTF-8 and UTF-32, with UTF-32 as the form in the middle: a
 * byte becomes a code point through a table, and UTF-8 is decoded to or encoded from code points.
 * The two sides treat bad input differently: a character with no byte gives nullopt, while
 * malformed UTF-8 or an invalid code point becomes U+FFFD, so the UTF-8 functions report no error.
 */
#include "base/cp866.h"

#include <array>

namespace hene {

namespace {

// Characters of bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> upperHalf = {
    // 0x80..0x9F: А..Я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    // 0xA0..0xAF: а..п
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    // 0xB0..0xDF: shades, box drawing and blocks
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0..0xEF: р..я
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
    // 0xF0..0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ no-break space
    0x0401,
    0x0451,
    0x0404,
    0x0454,
    0x0407,
    0x0457,
    0x040E,
    0x045E,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x2116,
    0x00A4,
    0x25A0,
    0x00A0,
};

constexpr char32_t replacement = 0xFFFD;

}  // namespace

std::optional<std::uint8_t> toCp866(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  // The common case first: the Cyrillic letters lie in three runs.
  if (character >= 0x0410 && character <= 0x043F)
    return static_cast<std::uint8_t>(0x80 + (character - 0x0410));
  // Unicode runs straight on from п to р, but in the code page 48 other characters lie between
  // them, so р to я need their own offset: U+0440 gives 0xE0.
  if (character >= 0x0440 && character <= 0x044F)
    return static_cast<std::uint8_t>(0xE0 + (character - 0x0440));
  // What is left is searched for in the table: Ё, U+0401, stands at index 112, which gives 0x80 +
  // 112 = 0xF0.
  for (std::size_t i = 0; i < upperHalf.size(); ++i) {
    if (upperHalf[i] == character) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

char32_t fromCp866(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  return upperHalf[byte - 0x80];
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  decodeUtf8(text, out);
  return out;
}

void decodeUtf8(std::string_view text, std::u32string& out) {
  out.clear();
  // Each character comes from at least one byte, so this room is enough.
  out.reserve(text.size());
  // Numbers and most texts are plain ASCII: copy them straight.
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  out.assign(text.begin(), text.begin() + ascii);
  text.remove_prefix(ascii);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;  // smallest value this length may carry (no overlong forms)
    if (lead < 0x80) {
      out += lead;
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07, least = 0x10000;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    // taken counts the lead byte too, so a broken sequence still moves i forward. The loop stops
    // before a byte that isn't a continuation, which is then read afresh: 0xD0 followed by A gives
    // U+FFFD and A.
    int taken = 1;
    while (taken < length && i + taken < text.size() &&
           (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
      value = (value << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
      ++taken;
    }
    // A sequence of full length can still be wrong: 0xC0 0xAF carries 0x2F, below the least 0x80
    // for two bytes. Whatever the cause, the bytes taken give one replacement together.
    if (taken < length || value < least || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      out += replacement;
    } else {
      out += value;
    }
    i += taken;
  }
}

void appendUtf8(std::string& out, char32_t character) {
  // Replaced up front, so the branches below see only code points UTF-8 can carry.
  if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) character = replacement;
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    // Each continuation byte holds six low bits and the lead the rest: U+041E gives 0xC0 | 0x10 =
    // 0xD0 and 0x80 | 0x1E = 0x9E.
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  // Two bytes a character fits Cyrillic; box drawing takes three and may make the string grow.
  out.reserve(text.size() * 2);
  for (const char32_t character : text) appendUtf8(out, character);
  return out;
}

}  // namespace hene
