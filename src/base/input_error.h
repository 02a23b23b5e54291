#pragma once
// A mistake in what the user asked of a command (or of a Python call): found
// before any design runs, told in one line, exit status 2 (ValueError in Python).

#include <stdexcept>
#include <string>
#include <string_view>

namespace hene {

class InputError : public std::runtime_error {
 public:
  explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

// Text from the user's input as every message shows it: in quotes, at most 40
// characters (then "..."), printable UTF-8 as it is, a control character as
// \xHH (\uHHHH for one that hides or turns text, such as U+202E), a byte of
// no UTF-8 character as \xHH, and "(a trailing space)" after it when it ends
// in a blank: a bad cell can neither flood the terminal nor hide in it.
std::string quotedInput(std::string_view text);

// A whole message, or a file's name in one, as a terminal should show it:
// the same escapes as quotedInput's, no quotes, no cut, line breaks kept.
std::string shownText(std::string_view text);

}  // namespace hene
