/*
 * Runs a plotting program on data and a script written to a temporary directory, then copies the
 * picture it draws into the caller's ReplacingFile. The child works inside that directory, so the
 * script uses bare file names. Each failing step returns at once with a message, and ok is set
 * only after the picture is committed. The directory is removed on every way out.
 */
#include "batch/gnuplot_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/replacing_file.h"

extern char** environ;

namespace hene {

namespace {

namespace fs = std::filesystem;

// Owns the directory for the length of one run; an empty path means it could not be made.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (base && *base ? std::string(base) : std::string("/tmp")) + "/hene-plot-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
  }
  ~TemporaryDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Closing before the test flushes the buffer, so a full disk shows up in the result.
  out.close();
  return bool(out);
}

}  // namespace

GnuplotOutcome runGnuplot(const std::function<std::string(const std::string& dataName,
                                                          const std::string& pictureName)>& script,
                          const std::string& data, ReplacingFile& picture,
                          const std::string& program) {
  GnuplotOutcome outcome;
  TemporaryDirectory directory;
  if (directory.path().empty()) {
    outcome.message = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return outcome;
  }
  const std::string dataName = "sweep.dat", scriptName = "sweep.gp", pictureName = "picture";
  if (!writeFile(directory.path() + "/" + dataName, data) ||
      !writeFile(directory.path() + "/" + scriptName, script(dataName, pictureName))) {
    outcome.message = "cannot write the plot data in " + directory.path();
    return outcome;
  }

  // posix_spawnp wants non-const pointers but does not change the strings. The list must end with
  // a null pointer.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(scriptName.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gnuplot has nothing to read from us; it must not wait on a terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Changes the directory of the child alone; the caller's stays as it is.
  posix_spawn_file_actions_addchdir_np(&actions, directory.path().c_str());
  // It gets the ordinary signal behaviour, whatever we ignore (SIGPIPE).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Without this flag the set of signals above would be ignored. Ignored signals otherwise stay
  // ignored across exec.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  // Looked up on PATH as the caller has it: the program name has no slash
  // or is used as given, before the change of directory.
  std::string command = program;
  // A relative path such as tools/gnuplot would be resolved after the child's change of directory,
  // so it is made absolute first. A bare name is left for the PATH search.
  if (program.find('/') != std::string::npos && program.front() != '/') {
    std::error_code ignored;
    command = fs::absolute(program, ignored).string();
  }
  // The error comes back as the return value, not in errno, hence strerror(spawned) below.
  const int spawned =
      ::posix_spawnp(&child, command.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    outcome.missing = spawned == ENOENT;
    outcome.message = spawned == ENOENT ? program + " is not installed (Debian package gnuplot-nox)"
                                        : "cannot start " + program + ": " + std::strerror(spawned);
    return outcome;
  }
  int status = 0;
  // A signal handled during the wait ends waitpid with EINTR while the child still runs, so the
  // wait is repeated.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      outcome.message = std::string("lost the gnuplot process: ") + std::strerror(errno);
      return outcome;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.message =
        program + (WIFEXITED(status)
                       ? " failed with exit status " + std::to_string(WEXITSTATUS(status))
                       : " was ended by signal " + std::to_string(WTERMSIG(status)));
    return outcome;
  }
  std::ifstream drawn(directory.path() + "/" + pictureName, std::ios::binary);
  // An exit status of 0 does not prove that a picture was written.
  if (!drawn) {
    outcome.message = program + " drew no picture";
    return outcome;
  }
  char buffer[1 << 16];
  // The last read usually falls short and fails, yet still delivers bytes: 100,000 bytes come as
  // 65,536 and then 34,464. Testing gcount keeps that tail.
  while (drawn.read(buffer, sizeof buffer) || drawn.gcount() > 0) {
    if (!picture.write(buffer, std::size_t(drawn.gcount()))) break;
  }
  // A read error is tested first, so that a picture read in part is never committed.
  if (drawn.bad() || !picture.commit()) {
    outcome.message = "cannot write " + picture.target() + ": " +
                      (picture.ok() ? std::string("read error") : picture.reason()) +
                      ", it is left as it was";
    picture.discard();
    return outcome;
  }
  outcome.ok = true;
  return outcome;
}

}  // namespace hene
