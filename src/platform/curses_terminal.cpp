#include "platform/curses_terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <stdexcept>
#include <string>

#include "base/cp866.h"
#include "console/screen.h"

// From the terminfo part of curses; its header would define capability names
// such as `newline` as macros.
extern "C" int tputs(const char* text, int affectedLines, int (*put)(int));

namespace hene {

namespace {

// At most about 30 redraws a second while the program computes.
constexpr auto redrawInterval = std::chrono::milliseconds(33);
// How long a wait for a key lasts before resizes and signals are looked at.
constexpr int keyPollMilliseconds = 100;
constexpr int escapeDelayMilliseconds = 25;
constexpr short colourPair = 1;

// The signals after which the terminal is given back and the program ends.
constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// State shared with the signal handlers. Only one CursesTerminal exists.
CursesTerminal* activeTerminal = nullptr;
volatile std::sig_atomic_t signalsLive = 0;   // the terminal is in curses mode
volatile std::sig_atomic_t insideCurses = 0;  // a curses call is running: defer the signal
volatile std::sig_atomic_t pendingSignal = 0;
volatile std::sig_atomic_t resizePending = 0;
int outputFd = -1;
int inputFd = STDIN_FILENO;
termios savedModes{};
bool haveSavedModes = false;
// What a signal handler writes to undo curses mode (written with write(2), the
// only output that is safe there).
char restoreBytes[512];
std::size_t restoreLength = 0;
struct sigaction previousActions[sizeof stopSignals / sizeof stopSignals[0]];
struct sigaction previousWinch;
std::terminate_handler previousTerminate = nullptr;
bool utf8Display = true;
std::array<wchar_t, 128> upperHalfShown{};  // cp866 0x80..0xFF as shown in a non-UTF-8 locale

[[noreturn]] void endBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  _exit(128 + signal);
}

void restoreFromSignal() {
  if (!signalsLive) return;
  signalsLive = 0;
  std::size_t done = 0;
  while (done < restoreLength) {
    const ssize_t written = ::write(outputFd, restoreBytes + done, restoreLength - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  if (haveSavedModes) tcsetattr(inputFd, TCSADRAIN, &savedModes);
}

void onStopSignal(int signal) {
  if (insideCurses) {
    // Curses may be half way through an escape sequence: finish that first.
    pendingSignal = signal;
    return;
  }
  restoreFromSignal();
  endBySignal(signal);
}

void onResize(int) { resizePending = 1; }

// Milliseconds of a clock that is cheap to read and fine enough for the redraw rate.
std::chrono::milliseconds coarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::milliseconds(static_cast<long long>(now.tv_sec) * 1000 +
                                   now.tv_nsec / 1'000'000);
}

// Marks a stretch of curses calls; a stop signal that came meanwhile is acted
// on at its end, with the ordinary restore.
class CursesCall {
 public:
  CursesCall() {
    ++depth_;
    insideCurses = 1;
  }
  ~CursesCall() {
    if (--depth_ > 0) return;
    insideCurses = 0;
    if (pendingSignal) {
      const int signal = pendingSignal;
      if (activeTerminal) activeTerminal->restore();
      endBySignal(signal);
    }
  }
  CursesCall(const CursesCall&) = delete;
  CursesCall& operator=(const CursesCall&) = delete;

 private:
  static inline int depth_ = 0;
};

int appendRestoreByte(int byte) {
  if (restoreLength < sizeof restoreBytes) restoreBytes[restoreLength++] = static_cast<char>(byte);
  return byte;
}

bool hasCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // (char*)-1 is curses' own word for a capability that is not a string.
  return value != nullptr &&
         value != reinterpret_cast<char*>(-1) &&  // NOLINT(performance-no-int-to-ptr)
         *value != '\0';
}

void appendCapability(const char* name) {
  if (hasCapability(name)) tputs(tigetstr(const_cast<char*>(name)), 1, appendRestoreByte);
}

void chooseDisplayCharset() {
  std::setlocale(LC_CTYPE, "");
  auto isUtf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
  };
  if (!isUtf8()) {
    const char* codeset = nl_langinfo(CODESET);
    // A plain ASCII locale usually means "not configured" (a bare container,
    // LANG unset) on a terminal that shows UTF-8 anyway.
    if (std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0) {
      if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
    }
  }
  utf8Display = isUtf8();
  if (utf8Display) return;
  // Another character set (KOI8-R, CP1251, ...): show what it has, and a
  // stand-in for the rest.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const auto character = static_cast<wchar_t>(fromCp866(static_cast<std::uint8_t>(byte)));
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    wchar_t shown = L'?';
    if (std::wcrtomb(buffer, character, &state) != static_cast<std::size_t>(-1)) {
      shown = character;
    } else if ((byte >= 0xB0 && byte <= 0xB2) || (byte >= 0xDB && byte <= 0xDF) || byte == 0xFE) {
      shown = L'#';
    } else if (byte == 0xB3 || byte == 0xBA) {
      shown = L'|';
    } else if (byte == 0xC4) {
      shown = L'-';
    } else if (byte == 0xCD) {
      shown = L'=';
    } else if (byte >= 0xB4 && byte <= 0xDA) {
      shown = L'+';
    } else if (byte == 0xFF) {
      shown = L' ';
    }
    upperHalfShown[byte - 0x80] = shown;
  }
}

wchar_t shownAs(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<wchar_t>(character);
  if (character < 0x20 || character == 0x7F) return L' ';
  if (utf8Display) {
    if (toCp866(character) || ::wcwidth(static_cast<wchar_t>(character)) == 1) {
      return static_cast<wchar_t>(character);
    }
    return L'?';
  }
  if (const auto byte = toCp866(character)) return upperHalfShown[*byte - 0x80];
  return L'?';
}

void terminateHandler() {
  if (activeTerminal) activeTerminal->restore();
  if (const std::exception_ptr failure = std::current_exception()) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "hene: internal error: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "hene: internal error\n");
    }
  }
  std::abort();
}

void restoreAtExit() {
  if (activeTerminal) activeTerminal->restore();
}

void installHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (const int signal : stopSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  action.sa_handler = onStopSignal;
  for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
    sigaction(stopSignals[i], &action, &previousActions[i]);
  }
  action.sa_handler = onResize;
  sigaction(SIGWINCH, &action, &previousWinch);
}

// A handler put in over ours while the terminal was in use (the one of
// files/signal_cleanup.h, for a report being written) stays: it chains to
// ours, which with the terminal given back only ends the program by the
// signal. Putting back what was there before ours would drop it, and a
// temporary file would outlive a Ctrl-C.
void removeHandlers() {
  for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
    struct sigaction current {};
    sigaction(stopSignals[i], nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == onStopSignal) {
      sigaction(stopSignals[i], &previousActions[i], nullptr);
    }
  }
  sigaction(SIGWINCH, &previousWinch, nullptr);
}

}  // namespace

CursesTerminal::CursesTerminal() {
  if (activeTerminal) throw std::logic_error("a second curses terminal");
  chooseDisplayCharset();

  output_ = stdout;
  if (!::isatty(STDOUT_FILENO)) {
    output_ = std::fopen("/dev/tty", "w");
    if (!output_) throw TerminalUnusable("no terminal to draw on (use --script FILE without one)");
    ownOutput_ = true;
  }
  outputFd = ::fileno(output_);
  inputFd = STDIN_FILENO;
  haveSavedModes = tcgetattr(inputFd, &savedModes) == 0;

  // Our handlers go in first; curses then leaves SIGINT, SIGTERM and SIGWINCH to us.
  installHandlers();
  const char* type = std::getenv("TERM");
  const std::string typeName = type && *type ? type : "(none)";
  SCREEN* screen = newterm(nullptr, output_, stdin);
  if (!screen) {
    removeHandlers();
    if (ownOutput_) std::fclose(output_);
    throw TerminalUnusable("cannot use the terminal: its type '" + typeName + "'" +
                           " is unknown here (set TERM, or use --script FILE)");
  }
  set_term(screen);
  // Every screen is drawn by placing the cursor; without that the rows would
  // run together on one line.
  if (!hasCapability("cup")) {
    endwin();
    delscreen(screen);
    if (haveSavedModes) tcsetattr(inputFd, TCSADRAIN, &savedModes);
    removeHandlers();
    if (ownOutput_) std::fclose(output_);
    throw TerminalUnusable("cannot use the terminal: its type '" + typeName + "'" +
                           " has no cursor addressing (hene needs one such as xterm or linux;"
                           " or use --script FILE)");
  }
  activeTerminal = this;
  active_ = true;

  set_escdelay(escapeDelayMilliseconds);
  cbreak();  // keeps Ctrl-C a signal
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  wtimeout(stdscr, keyPollMilliseconds);
  if (has_colors()) {
    start_color();
    init_pair(colourPair, COLOR_WHITE, COLOR_BLACK);  // light grey on black
    wbkgdset(stdscr, static_cast<chtype>(COLOR_PAIR(colourPair)) | ' ');
    wattrset(stdscr, COLOR_PAIR(colourPair));
  }
  alternateScreen_ = hasCapability("smcup");

  restoreLength = 0;
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmkx");
  appendCapability("rmcup");
  if (!alternateScreen_) {
    appendRestoreByte('\r');
    appendRestoreByte('\n');
  }
  signalsLive = 1;

  previousTerminate = std::set_terminate(terminateHandler);
  static const bool registered = (std::atexit(restoreAtExit), true);
  (void)registered;

  CursesCall call;
  werase(stdscr);
  wrefresh(stdscr);
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore(const Screen* finalScreen) {
  if (!active_) return;
  // No stop signal in the middle of this; one that comes finds the default
  // action when it is unblocked at the end.
  sigset_t blocked;
  sigset_t before;
  sigemptyset(&blocked);
  for (const int signal : stopSignals) sigaddset(&blocked, signal);
  sigaddset(&blocked, SIGWINCH);
  sigprocmask(SIG_BLOCK, &blocked, &before);

  active_ = false;
  signalsLive = 0;
  endwin();
  if (haveSavedModes) tcsetattr(inputFd, TCSADRAIN, &savedModes);
  if (finalScreen && alternateScreen_) printFinalScreen(*finalScreen);
  std::fflush(output_);
  if (ownOutput_) std::fclose(output_);
  output_ = nullptr;
  removeHandlers();
  std::set_terminate(previousTerminate);
  activeTerminal = nullptr;
  pendingSignal = 0;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool CursesTerminal::bigEnough() const { return LINES >= Screen::height && COLS >= Screen::width; }

void CursesTerminal::followResize() {
  resizePending = 0;
  winsize size{};
  if (::ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  werase(stdscr);
  clearok(curscr, TRUE);
}

void CursesTerminal::drawTooSmall() {
  const std::wstring text = L"Окно терминала слишком мало: нужно не меньше 80 x 25, сейчас " +
                            std::to_wstring(COLS) + L" x " + std::to_wstring(LINES) +
                            L". Увеличьте окно или нажмите Ctrl-C для выхода.\n"
                            L"The terminal is too small: hene needs 80 x 25, it is " +
                            std::to_wstring(COLS) + L" x " + std::to_wstring(LINES) +
                            L". Enlarge the window, or press Ctrl-C to leave.";
  werase(stdscr);
  // Word-wrapped to the width there is.
  const int width = std::max(COLS, 1);
  int row = 0;
  std::size_t start = 0;
  while (start < text.size() && row < LINES) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::size_t lineEnd = end;
    if (static_cast<int>(end - start) > width) {
      lineEnd = text.rfind(L' ', start + width);
      if (lineEnd == std::wstring::npos || lineEnd <= start) lineEnd = start + width;
    }
    std::wstring line = text.substr(start, lineEnd - start);
    for (wchar_t& character : line) character = shownAs(static_cast<char32_t>(character));
    mvwaddnwstr(stdscr, row++, 0, line.c_str(),
                std::min<int>(static_cast<int>(line.size()), width));
    start = lineEnd;
    if (start < text.size() && text[start] == L'\n') {
      ++start;
    } else {
      while (start < text.size() && text[start] == L' ') ++start;
    }
  }
  wmove(stdscr, 0, 0);
  wrefresh(stdscr);
}

void CursesTerminal::draw(const Screen& screen) {
  if (!active_) return;
  CursesCall call;
  lastDraw_ = coarseNow();
  if (resizePending) followResize();
  if (!bigEnough()) {
    tooSmallShown_ = true;
    drawTooSmall();
    return;
  }
  if (tooSmallShown_) {
    tooSmallShown_ = false;
    werase(stdscr);
    clearok(curscr, TRUE);
  }
  wchar_t row[Screen::width + 1];
  for (int r = 1; r <= Screen::height; ++r) {
    for (int c = 1; c <= Screen::width; ++c) row[c - 1] = shownAs(screen.at(r, c));
    row[Screen::width] = L'\0';
    // The last cell of the last row cannot be written without curses wanting
    // to scroll; it reports that as an error, but the cell is shown.
    mvwaddnwstr(stdscr, r - 1, 0, row, Screen::width);
  }
  wmove(stdscr, screen.row() - 1, screen.column() - 1);
  wrefresh(stdscr);
}

bool CursesTerminal::redrawDue() {
  // A read of the coarse clock (a few nanoseconds, no system call) is all it
  // costs until a redraw is due.
  return resizePending || coarseNow() - lastDraw_ >= redrawInterval;
}

void CursesTerminal::screenChanged(const Screen& screen) {
  if (redrawDue()) draw(screen);
}

// Keys typed ahead are read without a redraw: the screen is drawn when the
// program waits with nothing queued (and on the throttle while it computes).
void CursesTerminal::awaitingLine(const Screen&) {}

Key CursesTerminal::readKey(const Screen& screen) {
  bool waited = false;  // nothing was queued, and the screen has been drawn
  for (;;) {
    if (resizePending) draw(screen);
    wint_t character = 0;
    int kind;
    {
      CursesCall call;
      if (!waited) wtimeout(stdscr, 0);
      kind = wget_wch(stdscr, &character);
      if (!waited) wtimeout(stdscr, keyPollMilliseconds);
    }
    if (kind == ERR) {  // none queued, or none within the poll time
      if (!waited) draw(screen);
      waited = true;
      continue;
    }
    if (kind == KEY_CODE_YES && character == KEY_RESIZE) {
      // Curses has taken the new size already (resizeterm leaves this key
      // behind too): only the picture is to be renewed.
      CursesCall call;
      werase(stdscr);
      clearok(curscr, TRUE);
      draw(screen);
      continue;
    }
    if (!bigEnough()) continue;  // keys typed at the size message do nothing
    if (kind == KEY_CODE_YES) {
      switch (character) {
        case KEY_BACKSPACE:
          return Key{KeyKind::Backspace};
        case KEY_LEFT:
          return Key{KeyKind::LeftArrow};
        case KEY_ENTER:
          return Key{KeyKind::Enter};
        default:
          return Key{KeyKind::Other};
      }
    }
    if (character >= 32 && character <= 126)
      return Key{KeyKind::Character, static_cast<char>(character)};
    if (character == 127 || character == 8) return Key{KeyKind::Backspace};
    if (character == '\n' || character == '\r') return Key{KeyKind::Enter};
    if (character == 27) return Key{KeyKind::Escape};
    return Key{KeyKind::Other};  // Cyrillic and other characters are not typed
  }
}

void CursesTerminal::programEnded(const Screen& screen) {
  draw(screen);
  restore(&screen);
}

void CursesTerminal::printFinalScreen(const Screen& screen) {
  // The alternate screen is gone with curses mode: write the final picture
  // into the ordinary one so that it stays readable.
  int last = Screen::height;
  while (last > 0 && screen.rowText(last).empty()) --last;
  std::string out;
  for (int r = 1; r <= last; ++r) {
    if (utf8Display) {
      out += screen.rowText(r);
    } else {
      std::string line;
      for (int c = 1; c <= Screen::width; ++c) {
        char buffer[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(buffer, shownAs(screen.at(r, c)), &state);
        line.append(buffer, length == static_cast<std::size_t>(-1) ? 0 : length);
      }
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out += line;
    }
    out += '\n';
  }
  std::fputs(out.c_str(), output_);
}

}  // namespace hene
