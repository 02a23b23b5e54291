#include "files/signal_cleanup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <mutex>

namespace hene {

namespace {

// The handler only reads these and calls kill, waitpid, unlink and rmdir,
// which are safe there.
constexpr int kPlaces = 16;
constexpr std::size_t kNameLength = 4096;
char placeNames[kPlaces][kNameLength];
std::atomic<int> placeKinds[kPlaces];  // 0 free, else 1 + LeftBehind
std::atomic<pid_t> child{0};
std::mutex placesMutex;

// Every signal whose default action ends the program and that another
// process may send (SIGPIPE and SIGXFSZ are ignored: they are failed writes).
constexpr int kCleanupSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGALRM,
                                   SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};
struct sigaction previousActions[std::size(kCleanupSignals)];
bool handlersInstalled = false;
std::atomic<bool> hostHandlesSignals{false};

sigset_t cleanupSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanupSignals) sigaddset(&set, signal);
  return set;
}

void removeForSignal(LeftBehind kind) {
  for (int place = 0; place < kPlaces; ++place) {
    if (placeKinds[place].load() != 1 + int(kind)) continue;
    if (kind == LeftBehind::File) {
      ::unlink(placeNames[place]);
    } else {
      ::rmdir(placeNames[place]);
    }
  }
}

void cleanUp(int signal) {
  const int savedErrno = errno;
  // The child first, so that it writes nothing more into a folder being removed.
  if (const pid_t pid = child.load(); pid > 0) {
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  removeForSignal(LeftBehind::File);
  removeForSignal(LeftBehind::Folder);
  // Then end as the signal would have ended us (or as the handler before ours).
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    if (kCleanupSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  errno = savedErrno;
  std::raise(signal);
}

// Under placesMutex.
void installHandlers() {
  if (handlersInstalled || hostHandlesSignals.load()) return;
  struct sigaction action {};
  action.sa_mask = cleanupSignals();  // one cleanup at a time
  action.sa_handler = cleanUp;
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    sigaction(kCleanupSignals[i], nullptr, &previousActions[i]);
    // A signal that was ignored when we started stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(kCleanupSignals[i], &action, nullptr);
  }
  handlersInstalled = true;
}

}  // namespace

int removeOnSignal(const std::string& path, LeftBehind kind) {
  if (path.size() >= kNameLength) return -1;
  const std::lock_guard lock(placesMutex);
  installHandlers();
  for (int place = 0; place < kPlaces; ++place) {
    if (placeKinds[place].load() != 0) continue;
    std::memcpy(placeNames[place], path.c_str(), path.size() + 1);
    placeKinds[place].store(1 + int(kind));
    return place;
  }
  return -1;
}

void renameOnSignal(int place, const std::string& path) {
  if (place < 0 || path.size() >= kNameLength) return;
  const std::lock_guard lock(placesMutex);
  std::memcpy(placeNames[place], path.c_str(), path.size() + 1);
}

void forgetOnSignal(int place) {
  if (place < 0) return;
  const std::lock_guard lock(placesMutex);
  placeKinds[place].store(0);
}

void leaveSignalsToHost() { hostHandlesSignals.store(true); }

void endChildOnSignal(pid_t pid) {
  {
    const std::lock_guard lock(placesMutex);
    installHandlers();
  }
  child.store(pid);
}

void forgetChildOnSignal() { child.store(0); }

CleanupSignalsHeld::CleanupSignalsHeld() {
  const sigset_t set = cleanupSignals();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

CleanupSignalsHeld::~CleanupSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace hene
