/*
 * Compares device and inode when stat finds both paths, and absolute, normalised spellings when it
 * finds neither; if it finds just one of them, the answer is false without a look at the names.
 */
#include "files/same_path.h"

#include <sys/stat.h>

#include <filesystem>

namespace hene {

bool samePath(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  const bool firstExists = ::stat(a.c_str(), &first) == 0;
  const bool secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists) {
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  if (firstExists != secondExists) return false;
  std::error_code ignored;
  const auto place = [&](const std::string& path) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
  };
  return place(a) == place(b);
}

}  // namespace hene
