// Ctrl-C after the terminal is given back, while a temporary file is still
// being written (a report cut off by a fault, committed after the dialogue):
// the file must go, as it does while the terminal is in use.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "files/replacing_file.h"
#include "platform/curses_terminal.h"
#include "test_support.h"

namespace hene {
namespace {

namespace fs = std::filesystem;

// In a child on a pseudo-terminal of its own: the terminal taken and given
// back, with a temporary file made while it was in use (the handler of
// files/signal_cleanup.h then goes in over the terminal's), then `signal`.
// Returns the child's wait status.
int endAfterTheTerminal(const fs::path& folder, int signal, bool fileFirst) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    ::close(master);
    ::setenv("TERM", "xterm", 1);
    std::optional<ReplacingFile> report;
    if (fileFirst) report.emplace((folder / "report.txt").string());
    {
      CursesTerminal terminal;
      if (!fileFirst) report.emplace((folder / "report.txt").string());
    }
    ::raise(signal);
    _exit(0);  // not reached when the signal ends the program
  }
  ::close(slave);
  // What the child draws is read so that it never waits on a full terminal.
  int status = 0;
  char bytes[4096];
  while (::waitpid(child, &status, WNOHANG) == 0) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 50) > 0 && ::read(master, bytes, sizeof bytes) <= 0) {
      ::waitpid(child, &status, 0);
      break;
    }
  }
  ::close(master);
  return status;
}

TEST(CursesSignals, ASignalAfterTheTerminalIsGivenBackLeavesNoTemporaryFile) {
  const testing::ScratchDirectory folder("curses_signals");
  for (const bool fileFirst : {false, true}) {
    for (const int signal : {SIGINT, SIGTERM}) {
      const int status = endAfterTheTerminal(folder.path(), signal, fileFirst);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
          << signal << (fileFirst ? ", file first" : "") << ": status " << status;
      EXPECT_EQ(testing::listing(folder.path()), "") << signal << (fileFirst ? ", file first" : "");
      for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    }
  }
}

}  // namespace
}  // namespace hene
