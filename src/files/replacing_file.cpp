#include "files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace hene {

namespace {

// The temporary files a signal must not leave behind. The handler only reads
// the names and calls unlink, which is safe there.
constexpr int kSlots = 8;
constexpr std::size_t kNameLength = 4096;
char slotNames[kSlots][kNameLength];
std::atomic<bool> slotUsed[kSlots];
std::mutex slotsMutex;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[std::size(kCleanupSignals)];
bool handlersInstalled = false;
std::atomic<bool> hostHandlesSignals = false;

void removeTemporaries(int signal) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot].load()) ::unlink(slotNames[slot]);
  }
  // Then end as the signal would have ended us (or as the handler before ours).
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    if (kCleanupSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  std::raise(signal);
}

int claimSlot(const std::string& name) {
  if (name.size() >= kNameLength) return -1;
  const std::lock_guard lock(slotsMutex);
  if (!handlersInstalled && !hostHandlesSignals) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = removeTemporaries;
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      sigaction(kCleanupSignals[i], nullptr, &previousActions[i]);
      // A signal that was ignored when we started stays ignored.
      if (previousActions[i].sa_handler == SIG_IGN) continue;
      sigaction(kCleanupSignals[i], &action, nullptr);
    }
    handlersInstalled = true;
  }
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotUsed[slot].load()) continue;
    std::memcpy(slotNames[slot], name.c_str(), name.size() + 1);
    slotUsed[slot].store(true);
    return slot;
  }
  return -1;
}

void releaseSlot(int slot) {
  if (slot < 0) return;
  const std::lock_guard lock(slotsMutex);
  slotUsed[slot].store(false);
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  struct stat info {};
  const bool exists = ::stat(target_.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    if (S_ISDIR(info.st_mode)) {
      error_ = EISDIR;
      return;
    }
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) error_ = errno;
    return;
  }
  // A link to a file: the file it names is replaced, the link stays.
  std::string replaced = target_;
  struct stat link {};
  if (exists && ::lstat(target_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code failed;
    const std::string resolved = std::filesystem::canonical(target_, failed).string();
    if (!failed) replaced = resolved;
  }
  replaced_ = replaced;
  std::string name = directoryOf(replaced) + "/." + baseOf(replaced) + ".XXXXXX";
  // Claimed before the file exists, so that no signal can come between.
  slot_ = claimSlot(name);
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errno;
    releaseSlot(slot_);
    slot_ = -1;
    return;
  }
  temporary_ = name;
  if (slot_ >= 0) {
    const std::lock_guard lock(slotsMutex);
    std::memcpy(slotNames[slot_], name.c_str(), name.size() + 1);
  }
  // mkostemp makes the file private; the replacement keeps the rights of the
  // file it replaces, and a new file gets the usual ones.
  mode_t mode = info.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
}

void ReplacingFile::leaveSignalsToHost() { hostHandlesSignals = true; }

ReplacingFile::~ReplacingFile() {
  if (!done_) discard();
}

std::string ReplacingFile::reason() const { return std::strerror(error_); }

bool ReplacingFile::write(const char* data, std::size_t length) {
  if (error_ != 0 || done_) return false;
  while (length > 0) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : EIO;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReplacingFile::commit() {
  if (done_) return error_ == 0;
  if (error_ != 0) {
    discard();
    return false;
  }
  // A full disk may only show when the data reaches it.
  if (!temporary_.empty() && ::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
  if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  fd_ = -1;
  if (error_ == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
    error_ = errno;
  }
  if (error_ != 0) {
    discard();
    return false;
  }
  releaseSlot(slot_);
  slot_ = -1;
  done_ = true;
  return true;
}

int ReplacingFile::commitAsNew(const std::string& name) {
  if (done_ || temporary_.empty()) return EINVAL;
  if (error_ != 0) return error_;
  if (fd_ >= 0) {
    if (::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
    fd_ = -1;
    if (error_ != 0) return error_;
  }
  const int claim = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (claim < 0) return errno;
  ::close(claim);
  if (::rename(temporary_.c_str(), name.c_str()) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    return error;
  }
  target_ = name;
  temporary_.clear();
  releaseSlot(slot_);
  slot_ = -1;
  done_ = true;
  return 0;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  releaseSlot(slot_);
  slot_ = -1;
  done_ = true;
}

}  // namespace hene
