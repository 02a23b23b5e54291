/*
 * Decides in two steps whether a name means a descriptor already open: first by following its
 * links into this process's own fd folder, then by comparing device and inode with the standard
 * streams. Neither step opens the file. When neither matches, the result is -1 and ReplacingFile
 * goes on with the name as an ordinary target.
 */
#include "files/inherited_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>

namespace hene {

namespace {

namespace fs = std::filesystem;

bool isOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// N when `path` leads, link by link, to /proc/<this process>/fd/N.
int descriptorLinkedTo(fs::path path) {
  const std::string ownDescriptors = "/proc/" + std::to_string(::getpid()) + "/fd";
  // The hop limit ends a circle of links, such as two that name each other.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code failed;
    // The folder resolved: /dev/fd and /proc/self are links themselves.
    const fs::path folder = fs::canonical(fs::absolute(path, failed).parent_path(), failed);
    if (failed) return -1;
    const std::string name = path.filename().string();
    if (folder == ownDescriptors) {
      int fd = -1;
      const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), fd);
      // The whole name must be a number: "1x" stops at the x and gives -1.
      return error == std::errc() && end == name.data() + name.size() && isOpen(fd) ? fd : -1;
    }
    const fs::path here = folder / name;
    if (!fs::is_symlink(here, failed)) return -1;
    const fs::path target = fs::read_symlink(here, failed);
    if (failed) return -1;
    path = target.is_absolute() ? target : folder / target;
  }
  return -1;
}

bool writable(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

}  // namespace

int inheritedDescriptorNamed(const std::string& path) {
  if (path.empty()) return -1;
  if (const int fd = descriptorLinkedTo(path); fd >= 0) return fd;
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return -1;
  // Output comes first, so with 1 and 2 on one file the answer is 1.
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    struct stat open {};
    if (writable(fd) && ::fstat(fd, &open) == 0 && open.st_dev == named.st_dev &&
        open.st_ino == named.st_ino) {
      return fd;
    }
  }
  return -1;
}

}  // namespace hene
