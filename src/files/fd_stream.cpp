/*
 * Moves bytes between a stream and a descriptor through separate output and input buffers, and
 * keeps the first errno in error_, which both directions share. Once it is set, output is refused
 * and whatever was buffered is dropped, while reading may still be tried. streamFailureReason
 * later turns the kept number into words.
 */
#include "files/fd_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace hene {

bool FdStreamBuf::writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that returns 0 sets no errno, so EIO stands for it. An earlier error is kept,
      // since the first one is the reason to report.
      if (error_ == 0) error_ = written < 0 ? errno : EIO;
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FdStreamBuf::flushOut() {
  const std::size_t length = outLength_;
  // Emptied before the write, so a block that failed is not sent again by a later flush or by the
  // destructor.
  outLength_ = 0;
  return error_ == 0 && writeAll(out_, length);
}

FdStreamBuf::int_type FdStreamBuf::overflow(int_type c) {
  if (error_ != 0) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (outLength_ == sizeof out_ && !flushOut()) return traits_type::eof();
  out_[outLength_++] = traits_type::to_char_type(c);
  return c;
}

std::streamsize FdStreamBuf::xsputn(const char* data, std::streamsize length) {
  if (error_ != 0) return 0;
  const auto size = static_cast<std::size_t>(length);
  // Older bytes go out first to keep the order. With 100 waiting and 65500 new, 65600 exceeds
  // 65536, so the 100 are written and the rest is buffered; a piece larger than the whole buffer
  // is written directly.
  if (outLength_ + size > sizeof out_) {
    if (!flushOut()) return 0;
    if (size > sizeof out_) return writeAll(data, size) ? length : 0;
  }
  std::memcpy(out_ + outLength_, data, size);
  outLength_ += size;
  return length;
}

int FdStreamBuf::sync() {
  if (outLength_ == 0) return error_ == 0 ? 0 : -1;
  return flushOut() ? 0 : -1;
}

FdStreamBuf::int_type FdStreamBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t got = ::read(fd_, in_, sizeof in_);
    if (got < 0 && errno == EINTR) continue;
    // End of file returns 0 and leaves error_ alone, so callers can tell it from a failed read.
    if (got < 0 && error_ == 0) error_ = errno;
    if (got <= 0) return traits_type::eof();
    setg(in_, in_, in_ + got);
    return traits_type::to_int_type(*gptr());
  }
}

std::string streamFailureReason(const std::ostream& stream) {
  const auto* buffer = dynamic_cast<const FdStreamBuf*>(stream.rdbuf());
  if (!buffer || buffer->error() == 0) return {};
  return std::strerror(buffer->error());
}

void occupyClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // Read-only for the output descriptors and write-only for input: every
    // use then fails with EBADF, as it did while the descriptor was closed.
    const int opened = ::open("/dev/null", (fd == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
    // open takes the lowest free number, normally fd itself as the loop climbs from 0; otherwise
    // the descriptor is moved there.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace hene
