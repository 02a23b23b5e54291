#include "files/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "files/inherited_descriptor.h"
#include "files/signal_cleanup.h"

namespace hene {

namespace {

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

// The longest name the folder of `path` takes.
std::size_t longestName(const std::string& path) {
  const long longest = ::pathconf(directoryOf(path).c_str(), _PC_NAME_MAX);
  return std::size_t(longest > 8 ? longest : NAME_MAX);
}

// ".NAME.XXXXXX" beside the target; a name too long to take the 8 more bytes
// is cut short, so that every name the folder takes can be written.
std::string temporaryPattern(const std::string& target) {
  std::string base = baseOf(target);
  if (base.size() > longestName(target) - 8) base.resize(longestName(target) - 8);
  return directoryOf(target) + "/." + base + ".XXXXXX";
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target)) {
  // A standard stream (or another descriptor of ours) is written through.
  if (const int own = inheritedDescriptorNamed(target_); own >= 0) {
    fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
    const int flags = ::fcntl(own, F_GETFL);
    if (fd_ < 0) {
      error_ = errno;
    } else if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) {
      error_ = EBADF;  // as every write to it would fail
    }
    return;
  }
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
  // A name the folder cannot take is told now, not when the work is done.
  if (baseOf(replaced).size() > longestName(replaced)) {
    error_ = ENAMETOOLONG;
    return;
  }
  std::string name = temporaryPattern(replaced);
  {
    // Entered before any signal can find the file made and not yet listed.
    const CleanupSignalsHeld held;
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    slot_ = removeOnSignal(name, LeftBehind::File);
  }
  temporary_ = name;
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
      // At once: the space it holds may be what another output needs.
      discard();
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
  forgetOnSignal(slot_);
  slot_ = -1;
  done_ = true;
  return true;
}

int ReplacingFile::commitAsNew(const std::string& name) {
  if (error_ != 0) return error_;
  if (done_ || temporary_.empty()) return EINVAL;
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
  forgetOnSignal(slot_);
  slot_ = -1;
  done_ = true;
  return 0;
}

void ReplacingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  forgetOnSignal(slot_);
  slot_ = -1;
  done_ = true;
}

}  // namespace hene
