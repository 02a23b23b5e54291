#pragma once
// What the console needs of a terminal: show the screen model, deliver keys.

#include <string>

namespace hene {

class Screen;

enum class KeyKind { Character, Backspace, LeftArrow, Escape, Enter, Other };

struct Key {
  KeyKind kind = KeyKind::Other;
  char character = 0;  // for KeyKind::Character: a code 32..126
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // The screen model changed. Cheap: an implementation redraws at its own rate.
  virtual void screenChanged(const Screen& screen) = 0;
  // The program starts waiting for a typed line: the prompt has been written and
  // no key has been read yet.
  virtual void awaitingLine(const Screen& screen) = 0;
  // Blocks for the next key of the line being typed.
  virtual Key readKey(const Screen& screen) = 0;
  // The program has ended (normal end, end of report or fault report); the
  // final screen stays visible.
  virtual void programEnded(const Screen& screen) = 0;
};

}  // namespace hene
