#pragma once
// Opening a file the user names for reading (a keystroke script, a designs
// file), checked before any work: a directory, a missing or an unreadable
// file is a mistake told with the system's reason.

#include <string>

namespace hene {

// A descriptor of a file opened for reading, closed when it goes, on every
// way out; standard input, which it may be, is left open.
class InputDescriptor {
 public:
  InputDescriptor() = default;
  explicit InputDescriptor(int fd) : fd_(fd) {}
  InputDescriptor(InputDescriptor&& other) noexcept;
  InputDescriptor& operator=(InputDescriptor&& other) noexcept;
  InputDescriptor(const InputDescriptor&) = delete;
  InputDescriptor& operator=(const InputDescriptor&) = delete;
  ~InputDescriptor();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// "-" is standard input, which is not opened again. None (false) with
// `reason` set to the system's words ("Is a directory", "Permission denied").
InputDescriptor openInputFile(const std::string& path, std::string& reason);

}  // namespace hene
