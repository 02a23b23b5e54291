/*
 * Tests the code page table in both directions and the UTF-8 conversions, malformed input
 * included. The table is checked byte by byte for consistency and against known pairs for
 * correctness, as one with two box-drawing entries swapped would still pass the round trip.
 */
#include "base/cp866.h"

#include <gtest/gtest.h>

#include <set>

namespace hene {
namespace {

TEST(Cp866, EveryByteHasOneCharacterAndComesBack) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t character = fromCp866(static_cast<std::uint8_t>(byte));
    // insert().second is false for a character already seen, so two bytes sharing one are caught.
    EXPECT_TRUE(seen.insert(character).second) << "byte " << byte;
    ASSERT_EQ(toCp866(character), std::optional<std::uint8_t>(byte)) << "byte " << byte;
  }
}

TEST(Cp866, KnownPositions) {
  const struct {
    char32_t character;
    int byte;
  } cases[] = {
      {U'A', 0x41}, {U'~', 0x7E}, {U'А', 0x80}, {U'Я', 0x9F}, {U'а', 0xA0}, {U'п', 0xAF},
      {U'░', 0xB0}, {U'│', 0xB3}, {U'╗', 0xBB}, {U'─', 0xC4}, {U'╬', 0xCE}, {U'┘', 0xD9},
      {U'█', 0xDB}, {U'▀', 0xDF}, {U'р', 0xE0}, {U'я', 0xEF}, {U'Ё', 0xF0}, {U'ё', 0xF1},
      {U'Ў', 0xF6}, {U'°', 0xF8}, {U'√', 0xFB}, {U'№', 0xFC}, {U'■', 0xFE}, {U'\u00A0', 0xFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toCp866(c.character), std::optional<std::uint8_t>(c.byte)) << c.byte;
    EXPECT_EQ(fromCp866(static_cast<std::uint8_t>(c.byte)), c.character) << c.byte;
  }
}

TEST(Cp866, CharactersOutsideTheCodePageHaveNoByte) {
  // U+0400 stands right before Ё, U+0401, which does have a byte.
  for (const char32_t character : {U'é', U'€', U'µ', U'\u0400', U'\U0001F600'}) {
    EXPECT_FALSE(toCp866(character).has_value()) << static_cast<unsigned>(character);
  }
}

TEST(Utf8, RoundTripOfTheProgramsTexts) {
  // µ and the emoji have no code page byte, so this text passes through UTF-8 and UTF-32 alone.
  const std::string text = "Ошибка 11 в pgm-ctr: Uтр ° µ █ \U0001F600";
  const std::u32string characters = decodeUtf8(text);
  EXPECT_EQ(characters.substr(0, 6), U"Ошибка");
  EXPECT_EQ(characters.back(), U'\U0001F600');
  EXPECT_EQ(encodeUtf8(characters), text);
}

TEST(Utf8, InvalidInputGivesReplacementCharacters) {
  const struct {
    // A literal is split where the next character is a hex digit, since \x80b would read as one
    // escape.
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"a\x80"
       "b",
       U"a\uFFFDb"},        // lone continuation byte
      {"\xD0", U"\uFFFD"},  // sequence cut at the end
      {"\xD0"
       "A",
       U"\uFFFDA"},                     // sequence cut by an ASCII byte
      {"\xC0\xAF", U"\uFFFD"},          // overlong form
      {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.expected) << c.bytes;
  std::string out;
  // A lone surrogate is replaced: the three bytes expected are U+FFFD in UTF-8.
  appendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace hene
