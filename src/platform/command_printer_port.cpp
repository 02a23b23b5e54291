/*
 * Pipes a report into a command run by /bin/sh. openDestination() starts the child and returns the
 * write end of a pipe to its standard input; afterClose() polls for the exit and turns its status
 * into a printer status. The write end must be closed by then, or a command that reads to the end
 * of its input would not exit. child_ is -1 whenever there is no child to wait for.
 */
#include "platform/command_printer_port.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace hene {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t keptOutput = 4096;

int temporaryFile() {
  const char* directory = std::getenv("TMPDIR");
  std::string pattern =
      std::string(directory && *directory ? directory : "/tmp") + "/hene-print-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  // Unlinked at once: the file lives on while a descriptor is open, and no name is left behind if
  // the program dies.
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

}  // namespace

CommandPrinterPort::CommandPrinterPort(std::string command, PrinterEncoding encoding,
                                       std::chrono::milliseconds timeOut,
                                       std::chrono::milliseconds exitTimeOut)
    : ReportPrinter(encoding, timeOut), command_(std::move(command)), exitTimeOut_(exitTimeOut) {}

CommandPrinterPort::~CommandPrinterPort() {
  abandon();
  if (outputFd_ >= 0) ::close(outputFd_);
}

int CommandPrinterPort::openDestination() {
  // A command that stops reading must give an error on write, not kill us
  // (main ignores SIGPIPE for the whole program; this port must not rely on it).
  std::signal(SIGPIPE, SIG_IGN);
  int pipeFds[2];
  // Close-on-exec keeps the write end out of the command, which would otherwise hold its own input
  // open and never see the end of it. The dup2 copies made below do not carry the flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    failWithErrno(errno);
    return -1;
  }
  outputFd_ = temporaryFile();
  // Without a temporary file the command still runs, but its output is discarded and
  // commandOutput() stays empty.
  const int outputFd = outputFd_ >= 0 ? outputFd_ : ::open("/dev/null", O_WRONLY | O_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The command gets the ordinary signal behaviour, whatever we ignore or block.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH})
    sigaddset(&defaults, signal);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  // Ignored signals and the signal mask are inherited across exec, so both have to be reset
  // explicitly.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  char shell[] = "/bin/sh";
  char dashC[] = "-c";
  char* argv[] = {shell, dashC, command_.data(), nullptr};
  // Success means only that the shell was started; a command it cannot find shows up later, as
  // status 127 in afterClose().
  const int error = ::posix_spawn(&child_, shell, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // Closes only the /dev/null descriptor; outputFd_ stays open for collectOutput().
  if (outputFd >= 0 && outputFd != outputFd_) ::close(outputFd);
  ::close(pipeFds[0]);
  // posix_spawn() returns the error number, so errno is not consulted here.
  if (error != 0) {
    child_ = -1;
    ::close(pipeFds[1]);
    fail(printer_status::ioError, std::string("cannot start it: ") + std::strerror(error));
    return -1;
  }
  ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
  return pipeFds[1];
}

unsigned CommandPrinterPort::afterClose() {
  if (child_ < 0) return printer_status::ok;  // never started: the reason is recorded already
  const auto deadline = Clock::now() + exitTimeOut_;
  int status = 0;
  for (;;) {
    // WNOHANG returns 0 while the command is still running, and the loop then looks again every 10
    // ms.
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    if (done < 0 && errno != EINTR) {
      child_ = -1;
      return fail(printer_status::ioError,
                  std::string("cannot wait for it: ") + std::strerror(errno));
    }
    // Tested after waitpid(), so a command that has already exited is recognised even with a
    // time-out of 0.
    if (Clock::now() >= deadline) {
      child_ = -1;  // left running; it is no longer ours to wait for
      collectOutput();
      return fail(printer_status::timeOut, "it did not finish in time (time-out)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  child_ = -1;
  // Read before the status is judged, so that the output of a failed command is kept too.
  collectOutput();
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return printer_status::ok;
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 127)
      return fail(printer_status::ioError, "the command was not found (status 127 of the shell)");
    if (code == 126)
      return fail(printer_status::ioError, "the command cannot be run (status 126 of the shell)");
    return fail(printer_status::ioError, "it exited with status " + std::to_string(code));
  }
  return fail(
      printer_status::ioError,
      "it was ended by signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0));
}

void CommandPrinterPort::collectOutput() {
  if (outputFd_ < 0) return;
  output_.clear();
  char buffer[1024];
  off_t offset = 0;
  while (output_.size() < keptOutput) {
    // The command's descriptors share this file's offset. pread() reads from the start without
    // moving it, which matters for a command left running after a time-out.
    const ssize_t got = ::pread(outputFd_, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output_.append(buffer, static_cast<std::size_t>(got));
    offset += got;
  }
  // The last read can overshoot: 4000 bytes held and 1024 more make 5024, cut back to 4096.
  if (output_.size() > keptOutput) output_.resize(keptOutput);
}

}  // namespace hene
