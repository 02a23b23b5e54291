// The real terminal, driven through a pseudo-terminal of our own: the program
// must give the terminal back exactly as it found it, however it ends.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

class PtyRun {
 public:
  // `term` is the terminal type given to the program; `arguments` follow its name.
  PtyRun(int rows, int columns, const char* term = "xterm",
         std::vector<std::string> arguments = {}) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    ::tcgetattr(slave_, &before_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(slave_, TIOCSCTTY, 0);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      ::dup2(slave_, 2);
      ::close(master_);
      if (slave_ > 2) ::close(slave_);
      if (::chdir(directory_.path().c_str()) != 0) _exit(126);
      ::setenv("TERM", term, 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> argv{const_cast<char*>(HENE_BINARY)};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execv(HENE_BINARY, argv.data());
      _exit(127);
    }
  }

  ~PtyRun() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }

  bool started() const { return pid_ > 0; }

  // Reads what the program wrote until the text appears (true) or time runs out.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (output_.find(text, searchFrom_) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return false;
      readSome(static_cast<int>(left.count()));
    }
    return true;
  }

  // Later waits only look at what comes after this point.
  void mark() { searchFrom_ = output_.size(); }

  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
  }

  // Waits for the program to end; false when it does not within the limit.
  bool waitForEnd(std::chrono::milliseconds limit = 5s) {
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      readSome(20);
      const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
      if (done == pid_) {
        ended_ = true;
        readSome(50);
        return true;
      }
    }
    return false;
  }

  void signal(int number) { ::kill(pid_, number); }

  bool alive() { return ::waitpid(pid_, &status_, WNOHANG) == 0; }

  termios modesNow() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }

  const termios& modesBefore() const { return before_; }
  int status() const { return status_; }
  const std::string& output() const { return output_; }
  std::string outputSinceMark() const { return output_.substr(searchFrom_); }

 private:
  void readSome(int milliseconds) {
    pollfd wanted{master_, POLLIN, 0};
    if (::poll(&wanted, 1, milliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) output_.append(buffer, static_cast<std::size_t>(got));
  }

  hene::testing::ScratchDirectory directory_{"pty"};
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  termios before_{};
  std::string output_;
  std::size_t searchFrom_ = 0;
};

bool endedBy(int signal, int status) {
  return (WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
         (WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal);
}

bool endedByInterrupt(int status) { return endedBy(SIGINT, status); }

TEST(TerminalPty, CtrlCWhileWaitingRestoresTheTerminal) {
  PtyRun run(25, 80);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.output();
  EXPECT_FALSE(sameModes(run.modesNow(), run.modesBefore()));  // curses mode is on
  run.type(
      "12\x7f"
      "x\x1b");
  run.type("\x03");  // Ctrl-C
  ASSERT_TRUE(run.waitForEnd()) << "still running after Ctrl-C";
  EXPECT_TRUE(endedByInterrupt(run.status())) << run.status();
  EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore()));
}

// A long computation (the power stage of a design without parasitic loss runs
// for seconds) interrupted from the keyboard, and one ended by SIGTERM.
TEST(TerminalPty, SignalsDuringThePowerStageRestoreTheTerminal) {
  for (const int signal : {SIGINT, SIGTERM}) {
    PtyRun run(25, 80);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.output();
    run.type("\r1\r");
    ASSERT_TRUE(run.waitFor("Для расчета резонатора нажмите ENTER", 10s)) << run.output();
    run.type("\r1.5\r20\r0.5\r34.4\r");
    ASSERT_TRUE(run.waitFor("Для расчета мощности нажмите ENTER", 10s)) << run.output();
    run.mark();
    run.type("\r\r");  // ENTER, then G = 0
    ASSERT_TRUE(run.waitFor("Идут вычисления", 10s)) << run.output();
    if (signal == SIGINT) {
      run.type("\x03");
    } else {
      run.signal(signal);
    }
    ASSERT_TRUE(run.waitForEnd()) << "still running after signal " << signal;
    EXPECT_TRUE(endedBy(signal, run.status())) << signal << " " << run.status();
    EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore())) << signal;
  }
}

TEST(TerminalPty, TerminationSignalsRestoreTheTerminal) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    PtyRun run(30, 100);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.output();
    run.type("7");
    ASSERT_TRUE(run.waitFor("7"));
    run.signal(signal);
    ASSERT_TRUE(run.waitForEnd()) << "still running after signal " << signal;
    EXPECT_TRUE(endedBy(signal, run.status())) << signal << " " << run.status();
    EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore())) << signal;
  }
}

TEST(TerminalPty, SmallTerminalShowsAMessageUntilEnlarged) {
  PtyRun run(20, 70);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitFor("80 x 25")) << run.output();
  EXPECT_TRUE(run.waitFor("70 x 20"));
  run.mark();
  run.type("\r");  // ignored while the message is shown
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(run.alive());
  run.resize(30, 100);
  ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.outputSinceMark();
  run.mark();
  run.resize(20, 70);
  ASSERT_TRUE(run.waitFor("70 x 20")) << run.outputSinceMark();
  run.type("\x03");
  ASSERT_TRUE(run.waitForEnd());
  EXPECT_TRUE(endedByInterrupt(run.status()));
  EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore()));
}

TEST(TerminalPty, FaultReportStaysVisibleAfterTheEnd) {
  PtyRun run(25, 80);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.output();
  run.type("\r");
  ASSERT_TRUE(run.waitFor("D =")) << run.output();
  run.mark();
  run.type("0\r");  // a bore of 0 ends with a fault report
  ASSERT_TRUE(run.waitForEnd());
  ASSERT_TRUE(WIFEXITED(run.status()));
  EXPECT_EQ(WEXITSTATUS(run.status()), 1);
  EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore()));
  // After curses has left the alternate screen, the final picture is written
  // into the ordinary one.
  const std::string after = run.outputSinceMark();
  const std::size_t left = after.rfind("\x1b[?1049l");
  ASSERT_NE(left, std::string::npos) << after;
  EXPECT_NE(after.find("Ошибка 11 в pgm-ctr:", left), std::string::npos) << after.substr(left);
  EXPECT_NE(after.find("D =", left), std::string::npos);
}

// Without cursor addressing every row would run together on one line: such a
// terminal is refused before anything is drawn.
TEST(TerminalPty, TerminalWithoutCursorAddressingIsRefused) {
  PtyRun run(25, 80, "dumb");
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForEnd());
  ASSERT_TRUE(WIFEXITED(run.status()));
  EXPECT_EQ(WEXITSTATUS(run.status()), 4);
  EXPECT_NE(run.output().find("its type 'dumb' has no cursor addressing"), std::string::npos)
      << run.output();
  EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore()));
}

// A printer reader that goes away mid-report: fault 57 on the screen and the
// terminal given back, not a death by SIGPIPE in curses mode. (The printer
// tests show the failed write itself deterministically.)
TEST(TerminalPty, PrinterReaderThatLeavesIsFault57) {
  const hene::testing::ScratchDirectory scratch("lp");
  const std::string fifo = (scratch / "lp").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const pid_t reader = ::fork();
  if (reader == 0) {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char byte;
    if (fd >= 0 && ::read(fd, &byte, 1) == 1) _exit(0);
    _exit(1);
  }
  {
    PtyRun run(25, 80, "xterm", {"--printer", fifo});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitFor("Нажмите ENTER")) << run.output();
    run.type("\r0.15\r\r1\r1000\r30\r35\r\r1\r1\r\r1\r");
    ASSERT_TRUE(run.waitForEnd(30s)) << run.output();
    // Unless the pipe took the whole report before the reader left.
    ASSERT_TRUE(WIFEXITED(run.status())) << run.status();
    if (WEXITSTATUS(run.status()) == 1) {
      EXPECT_NE(run.output().find("Ошибка 57 в pgm-ctr:"), std::string::npos);
      EXPECT_NE(run.output().find("Broken pipe"), std::string::npos);
    } else {
      EXPECT_EQ(WEXITSTATUS(run.status()), 0);
    }
    EXPECT_TRUE(sameModes(run.modesNow(), run.modesBefore()));
  }
  // A reader still waiting for a writer would wait for ever.
  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
}

// The progress line of the batch commands on a terminal.
TEST(TerminalPty, ASweepOntoTheTerminalItselfDrawsNoProgressLineIntoItsRows) {
  PtyRun run(25, 80, "xterm",
             {"sweep", "--D", "0.2", "--R1", "5", "--R2", "5", "--L", "100", "--G", "1", "--Lr",
              "20:400:0.5"});
  ASSERT_TRUE(run.started());
  EXPECT_TRUE(run.waitFor("\r\n0.2,5,5,100,400,1,", 60s));  // the last row
  ASSERT_TRUE(run.waitForEnd(60s));
  EXPECT_TRUE(WIFEXITED(run.status()) && WEXITSTATUS(run.status()) == 0) << run.status();
  EXPECT_EQ(run.output().find("designs/s"), std::string::npos);
  EXPECT_EQ(run.output().find("\033[K"), std::string::npos);
}

TEST(TerminalPty, ASearchThatConvergesEndsItsProgressLineWithWhatItUsed) {
  PtyRun run(25, 80, "xterm",
             {"optimize", "--model", "converged", "--D", "0.2", "--R1", "2", "--R2", "5", "--L",
              "100", "--Lr", "100:300", "--G", "1", "--max-evals", "20000"});
  ASSERT_TRUE(run.started());
  EXPECT_TRUE(run.waitFor("hene optimize: best P ", 60s));
  EXPECT_TRUE(run.waitFor("--Lr 100 --G 1\r\n", 10s));
  ASSERT_TRUE(run.waitForEnd(60s));
  const std::string& output = run.output();
  std::smatch used;
  ASSERT_TRUE(std::regex_search(output, used, std::regex("at evaluation [0-9]+ of ([0-9]+):")))
      << output;
  ASSERT_LT(std::stoi(used[1]), 20000) << "the search no longer converges before its budget";
  const std::size_t end = output.rfind("\033[K");
  ASSERT_NE(end, std::string::npos) << output;
  const std::size_t start = output.rfind('\r', end);
  const std::string last = output.substr(start + 1, end - start - 1);
  EXPECT_NE(last.find("] " + used[1].str() + "/" + used[1].str() + " 100% "), std::string::npos)
      << last;
  EXPECT_NE(last.find(" took 0:"), std::string::npos) << last;
}

}  // namespace
