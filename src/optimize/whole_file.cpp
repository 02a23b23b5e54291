/*
 * Collects output in a temporary file and renames it over the target on commit. Call open(), write
 * to stream(), then commit(); without a successful commit the destructor removes the temporary
 * file.
 */
#include "optimize/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hene {

WholeFile::~WholeFile() {
  if (!temporary_.empty() && !committed_) {
    stream_.close();
    std::remove(temporary_.c_str());
  }
}

bool WholeFile::open(const std::string& path, std::string& error) {
  path_ = path;
  // Made in the target's own directory, because rename() cannot cross file systems.
  std::string pattern = path + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  // The permissions a file made the ordinary way would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  ::close(descriptor);
  // Set only once the file exists, so that after a failed mkstemp() the destructor has nothing to
  // remove.
  temporary_ = name.data();
  stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool WholeFile::commit(std::string& error) {
  stream_.flush();
  stream_.close();
  // Tested after close(), so that it covers earlier writes, the flush and the close itself.
  if (!stream_) {
    error = "cannot write " + path_;
    return false;
  }
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace hene
