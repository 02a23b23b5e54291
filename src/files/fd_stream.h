#pragma once
// A stream buffer over a file descriptor that keeps the reason of the first
// failed write or read, so that a lost frame or table is reported with the
// system's own words ("No space left on device") rather than just "failed".

#include <streambuf>
#include <string>

namespace hene {

class FdStreamBuf : public std::streambuf {
 public:
  explicit FdStreamBuf(int fd) : fd_(fd) {}
  ~FdStreamBuf() override { sync(); }
  FdStreamBuf(const FdStreamBuf&) = delete;
  FdStreamBuf& operator=(const FdStreamBuf&) = delete;

  int fd() const { return fd_; }
  // errno of the first failure; 0 while every write and read succeeded.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize length) override;
  int sync() override;
  int_type underflow() override;

 private:
  bool writeAll(const char* data, std::size_t length);
  bool flushOut();

  int fd_;
  int error_ = 0;
  char out_[1 << 16];
  std::size_t outLength_ = 0;
  char in_[1 << 12];
};

// The system's reason for a failure of this stream when its buffer is an
// FdStreamBuf that knows it; otherwise empty.
std::string streamFailureReason(const std::ostream& stream);

// Puts /dev/null, opened so that using it fails, on any of the descriptors 0,
// 1 and 2 that is closed. A file the program opens later can then never take
// such a number and receive the frames or messages meant for that stream;
// the writes fail (EBADF) and are reported like any failed write.
void occupyClosedStandardDescriptors();

}  // namespace hene
