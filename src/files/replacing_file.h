#pragma once
// An output file written whole or not at all. The bytes go to a temporary
// file beside the target, which is renamed over it only when everything was
// written; at the first failed write (so that the space it held is free for
// other outputs), on destruction without commit(), and on a signal that ends
// the program (files/signal_cleanup.h) the temporary file is removed, so that
// an earlier file of that name is left as it was and no half-written one
// appears. A name too long to take the temporary file's 8 more bytes gets a
// temporary file of a shortened name.
//
// A target that exists and is no regular file (a device such as /dev/full, a
// FIFO) is written directly: it cannot be replaced. So is one of the
// program's own descriptors (/dev/stdout, /proc/self/fd/N, the file behind a
// standard stream: files/inherited_descriptor.h), through that descriptor.

#include <cstddef>
#include <string>

namespace hene {

class ReplacingFile {
 public:
  // Creates the temporary file; check ok() (and error() for the reason).
  explicit ReplacingFile(std::string target);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool ok() const { return error_ == 0; }
  int error() const { return error_; }
  // The system's words for error().
  std::string reason() const;
  const std::string& target() const { return target_; }

  // False once any write has failed; the first error is kept.
  bool write(const char* data, std::size_t length);
  bool write(const std::string& text) { return write(text.data(), text.size()); }
  // Flushes to disk and renames the temporary file over the target.
  bool commit();
  // Removes the temporary file; the target is untouched.
  void discard();

  // For a writer of its own (a printer port): the descriptor being written.
  int descriptor() const { return fd_; }
  // Instead of commit(), for a name that must not exist yet: claims `name`
  // exclusively and renames the temporary file to it. Returns 0, or the errno
  // (EEXIST: try another name; the temporary file is kept for that).
  int commitAsNew(const std::string& name);

 private:
  std::string target_;
  std::string replaced_;   // the target, or the file a link there names
  std::string temporary_;  // empty when writing directly
  int fd_ = -1;
  int error_ = 0;
  int slot_ = -1;  // in the list a signal removes (files/signal_cleanup.h)
  bool done_ = false;
};

}  // namespace hene
