#pragma once
// Code page 866: the character set of every text of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hene {

// The code page 866 byte of a character, if it has one.
std::optional<std::uint8_t> toCp866(char32_t character);
// The character of a code page 866 byte.
char32_t fromCp866(std::uint8_t byte);

// UTF-8 text to characters (the program's texts are written in UTF-8).
std::u32string decodeUtf8(std::string_view text);
// The same into a buffer the caller reuses (no allocation once it is large enough).
void decodeUtf8(std::string_view text, std::u32string& out);
// Characters to UTF-8.
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t character);

}  // namespace hene
