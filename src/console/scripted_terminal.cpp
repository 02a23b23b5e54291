/*
 * Turns a byte stream into keys and the screen into numbered text frames. readKey keeps consuming
 * bytes until they form a key it knows or the stream ends; input and end frames share one count.
 */
#include "console/scripted_terminal.h"

#include "console/screen.h"

namespace hene {

namespace {
constexpr int escape = 0x1b;
}

Key ScriptedTerminal::readKey(const Screen&) {
  for (;;) {
    const int byte = keys_.get();
    if (byte == std::char_traits<char>::eof()) throw ScriptEnded{};
    if (byte >= 32 && byte <= 126) return Key{KeyKind::Character, static_cast<char>(byte)};
    if (byte == '\n') return Key{KeyKind::Enter};
    if (byte == '\r') {
      // CR LF is one Enter; a leftover LF would answer the next prompt with an empty line.
      if (keys_.peek() == '\n') keys_.get();
      return Key{KeyKind::Enter};
    }
    if (byte == 0x08 || byte == 0x7f) return Key{KeyKind::Backspace};
    if (byte == escape) {
      // Only peeked, so a key following a lone Esc stays unread for the next call.
      if (keys_.peek() != '[') return Key{KeyKind::Escape};
      keys_.get();
      const int final = keys_.get();
      if (final == 'D') return Key{KeyKind::LeftArrow};
      if (final == std::char_traits<char>::eof()) throw ScriptEnded{};
      continue;  // another key: ignored
    }
    // every other byte is ignored
  }
}

void ScriptedTerminal::programEnded(const Screen& screen) { writeFrame(screen, "end"); }

void ScriptedTerminal::writeFrame(const Screen& screen, const char* kind) {
  // The frame holds the text area, rows 1-24: the program never writes row 25.
  frames_ << "=== screen " << ++frameCount_ << ": " << kind << " ===\n";
  for (int row = 1; row <= Screen::textRows; ++row) frames_ << screen.rowText(row) << '\n';
  frames_.flush();
  // Tested after the flush, because a buffered write may fail only then.
  if (!frames_) throw FramesNotWritten{};
}

}  // namespace hene
