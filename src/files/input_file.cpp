/*
 * Opens a file for reading and returns it in a move-only owner of the descriptor. The owner takes
 * the descriptor before fstat checks it, so a refused file is closed on return. Standard input
 * passes the same check.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hene {

InputDescriptor::InputDescriptor(InputDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

InputDescriptor& InputDescriptor::operator=(InputDescriptor&& other) noexcept {
  if (this != &other) {
    // Holds the old descriptor, which is closed when this block ends.
    InputDescriptor gone(std::move(*this));
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

InputDescriptor::~InputDescriptor() {
  // The comparison spares both 0 and the -1 of an empty or moved-from object.
  if (fd_ > STDIN_FILENO) ::close(fd_);
}

InputDescriptor openInputFile(const std::string& path, std::string& reason) {
  int fd = STDIN_FILENO;
  if (path != "-") {
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      reason = std::strerror(errno);
      return InputDescriptor();
    }
  }
  InputDescriptor opened(fd);
  // A directory opens for reading but gives no keys: each read fails.
  struct stat info {};
  int error = 0;
  if (::fstat(opened.get(), &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  }
  if (error != 0) {
    reason = std::strerror(error);
    return InputDescriptor();
  }
  return opened;
}

}  // namespace hene
