#pragma once
// The real terminal: the 80 x 25 screen drawn with ncursesw at the top left of
// the user's terminal, keys read from it.
//
// The terminal is given back in its original state on every way out: the
// normal end (programEnded, which also leaves the final screen readable in the
// terminal), the destructor (an exception unwinding), std::terminate, and
// SIGINT, SIGTERM, SIGHUP and SIGQUIT (after which the process ends by that
// signal).

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "console/terminal.h"

namespace hene {

// No screen can be drawn: no terminal at all, a terminal type curses does not
// know, or one without cursor addressing (TERM=dumb). Nothing has been shown.
class TerminalUnusable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input; output goes to standard output,
  // or to /dev/tty when standard output is not a terminal. Only one may exist.
  // Throws TerminalUnusable.
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void screenChanged(const Screen& screen) override;
  bool redrawDue() override;
  void awaitingLine(const Screen& screen) override;
  Key readKey(const Screen& screen) override;
  void programEnded(const Screen& screen) override;

  // Gives the terminal back (idempotent). With the final screen, its rows are
  // written out as plain lines when the alternate screen took the picture away.
  void restore(const Screen* finalScreen = nullptr);

 private:
  void draw(const Screen& screen);
  void drawTooSmall();
  bool bigEnough() const;
  void followResize();
  void printFinalScreen(const Screen& screen);

  std::FILE* output_ = nullptr;
  bool ownOutput_ = false;
  bool active_ = false;
  bool alternateScreen_ = false;
  bool tooSmallShown_ = false;
  std::chrono::milliseconds lastDraw_{-1'000'000};  // on the coarse monotonic clock
};

}  // namespace hene
