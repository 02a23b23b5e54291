#include "plot/gnuplot_run.h"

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
#include <initializer_list>
#include <vector>

#include "files/replacing_file.h"
#include "files/signal_cleanup.h"

extern char** environ;

namespace hene {

namespace {

namespace fs = std::filesystem;

// The folder and the files gnuplot gets, removed afterwards, and by a signal
// that ends the program while they exist.
class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(std::initializer_list<const char*> names) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        (base && *base ? std::string(base) : std::string("/tmp")) + "/hene-plot-XXXXXX";
    const CleanupSignalsHeld held;
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    places_.push_back(removeOnSignal(path_, LeftBehind::Folder));
    for (const char* name : names) places_.push_back(removeOnSignal(file(name), LeftBehind::File));
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
    for (const int place : places_) forgetOnSignal(place);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::vector<int> places_;
};

bool writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  return bool(out);
}

}  // namespace

GnuplotOutcome runGnuplot(const std::function<std::string(const std::string& dataName,
                                                          const std::string& pictureName)>& script,
                          const std::string& data, ReplacingFile& picture,
                          const std::string& program) {
  GnuplotOutcome outcome;
  const std::string dataName = "sweep.dat", scriptName = "sweep.gp", pictureName = "picture";
  const TemporaryDirectory directory{dataName.c_str(), scriptName.c_str(), pictureName.c_str()};
  if (directory.path().empty()) {
    outcome.message = std::string("cannot make a temporary directory: ") + std::strerror(errno);
    return outcome;
  }
  if (!writeFile(directory.file(dataName), data) ||
      !writeFile(directory.file(scriptName), script(dataName, pictureName))) {
    outcome.message = "cannot write the plot data in " + directory.path();
    return outcome;
  }

  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(scriptName.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gnuplot has nothing to read from us; it must not wait on a terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, directory.path().c_str());
  // It gets the ordinary signal behaviour, whatever we ignore (SIGPIPE,
  // SIGXFSZ) or hold while it starts.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  // Looked up on PATH as the caller has it: the program name has no slash
  // or is used as given, before the change of directory.
  std::string command = program;
  if (program.find('/') != std::string::npos && program.front() != '/') {
    std::error_code ignored;
    command = fs::absolute(program, ignored).string();
  }
  int spawned = 0;
  {
    // A signal that ends us from here on ends gnuplot too.
    const CleanupSignalsHeld held;
    spawned = ::posix_spawnp(&child, command.c_str(), &actions, &attributes, argv.data(), environ);
    if (spawned == 0) endChildOnSignal(child);
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    outcome.missing = spawned == ENOENT;
    outcome.message = spawned == ENOENT ? program + " is not installed (Debian package gnuplot-nox)"
                                        : "cannot start " + program + ": " + std::strerror(spawned);
    return outcome;
  }
  // Waited for without reaping it, so that a signal meanwhile can still end
  // it by its number, and forgotten before it is reaped and the number free.
  siginfo_t ended{};
  int waited = 0;
  while ((waited = ::waitid(P_PID, id_t(child), &ended, WEXITED | WNOWAIT)) < 0 && errno == EINTR) {
  }
  forgetChildOnSignal();
  int status = 0;
  if (waited == 0) {
    while ((waited = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
  }
  if (waited < 0) {
    outcome.message = std::string("lost the gnuplot process: ") + std::strerror(errno);
    return outcome;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.message =
        program + (WIFEXITED(status)
                       ? " failed with exit status " + std::to_string(WEXITSTATUS(status))
                       : " was ended by signal " + std::to_string(WTERMSIG(status)));
    return outcome;
  }
  std::ifstream drawn(directory.file(pictureName), std::ios::binary);
  if (!drawn) {
    outcome.message = program + " drew no picture";
    return outcome;
  }
  char buffer[1 << 16];
  while (drawn.read(buffer, sizeof buffer) || drawn.gcount() > 0) {
    if (!picture.write(buffer, std::size_t(drawn.gcount()))) break;
  }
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
