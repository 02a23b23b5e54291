/*
 * Opens the named file or borrows standard input, then examines the descriptor itself, so a
 * directory redirected to standard input is refused as well.
 */
#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hene {

int openInputFile(const std::string& path, std::string& reason) {
  int fd = STDIN_FILENO;
  if (path != "-") {
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      reason = std::strerror(errno);
      return -1;
    }
  }
  // A directory opens for reading but gives no keys: each read fails.
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if (S_ISDIR(info.st_mode)) {
    error = EISDIR;
  }
  if (error != 0) {
    // close may change errno, which is why the code was saved in error; standard input is left
    // open.
    if (fd != STDIN_FILENO) ::close(fd);
    reason = std::strerror(error);
    return -1;
  }
  return fd;
}

}  // namespace hene
