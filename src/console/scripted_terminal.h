#pragma once
// Scripted mode: keystrokes come from a byte stream and every wait for a line,
// and the end of the program, writes the whole screen as a frame. Each frame
// is flushed as it is written, so that a driver on the other end of a pipe
// sees the screen the program waits at before it types the next line.
//
// It touches nothing but its two streams, so it lives beside the console: the
// scripted mode, the tests and the fuzzing all drive the dialogue through it.

#include <istream>
#include <ostream>

#include "console/terminal.h"

namespace hene {

// Thrown by readKey when the keystroke script ends while a line is awaited:
// the run ends there, through whoever started it.
struct ScriptEnded {};

// Thrown when a frame cannot be written: nobody can see the dialogue any more.
struct FramesNotWritten {};

class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal(std::istream& keys, std::ostream& frames) : keys_(keys), frames_(frames) {}

  void screenChanged(const Screen&) override {}
  void awaitingLine(const Screen& screen) override { writeFrame(screen, "input"); }
  Key readKey(const Screen& screen) override;
  void programEnded(const Screen& screen) override;

 private:
  void writeFrame(const Screen& screen, const char* kind);

  std::istream& keys_;
  std::ostream& frames_;
  int frameCount_ = 0;
};

}  // namespace hene
