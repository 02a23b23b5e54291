/*
 * Writes data and script into a temporary directory, starts the plot program on the script and
 * waits for it to end. The outcome is either ok or carries a message. The directory object spans
 * the whole call, so the files exist as long as the child needs them and are removed on every
 * return path.
 */
#include "sweep/gnuplot_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// environment.
extern char** environ;

namespace hene {

namespace {

namespace fs = std::filesystem;

// Owns a directory from construction to destruction. An empty path means that it could not be
// made.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (base && *base ? std::string(base) : std::string("/tmp")) + "/hene-plot-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
  }
  ~TemporaryDirectory() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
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
  // Closed before the test, because buffered text may fail only when it is flushed, on a full disk
  // for instance.
  out.close();
  return bool(out);
}

}  // namespace

GnuplotOutcome runGnuplot(const std::function<std::string(const std::string& dataPath)>& script,
                          const std::string& data, const std::string& program) {
  GnuplotOutcome outcome;
  TemporaryDirectory directory;
  if (directory.path().empty()) {
    outcome.message = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return outcome;
  }
  const std::string dataPath = directory.path() + "/sweep.dat";
  const std::string scriptPath = directory.path() + "/sweep.gp";
  // The short circuit means script is called only once the data file is complete.
  if (!writeFile(dataPath, data) || !writeFile(scriptPath, script(dataPath))) {
    outcome.message = "cannot write the plot data in " + directory.path();
    return outcome;
  }

  // The array must end in a null pointer. The casts only satisfy the parameter type: the strings
  // are not modified.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(scriptPath.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gnuplot has nothing to read from us; it must not wait on a terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  // Returns the error number itself rather than setting errno, hence the tests on spawned below.
  const int spawned =
      ::posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    outcome.missing = spawned == ENOENT;
    outcome.message = spawned == ENOENT ? program + " is not installed (Debian package gnuplot-nox)"
                                        : "cannot start " + program + ": " + std::strerror(spawned);
    return outcome;
  }
  int status = 0;
  // A signal handler can interrupt the wait, which is then repeated; other errors end it.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      outcome.message = std::string("lost the gnuplot process: ") + std::strerror(errno);
      return outcome;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    outcome.ok = true;
    return outcome;
  }
  // Without WUNTRACED, waitpid reports only children that have ended, so one that did not exit was
  // killed by a signal.
  outcome.message =
      program + (WIFEXITED(status)
                     ? " failed with exit status " + std::to_string(WEXITSTATUS(status))
                     : " was ended by signal " + std::to_string(WTERMSIG(status)));
  return outcome;
}

}  // namespace hene
