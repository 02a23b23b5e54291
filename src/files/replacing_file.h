#pragma once
// An output file written whole or not at all. The bytes go to a temporary
// file beside the target, which is renamed over it only when everything was
// written; on a failure, on destruction without commit(), and on SIGINT,
// SIGTERM, SIGHUP or SIGQUIT the temporary file is removed, so that an earlier
// file of that name is left as it was and no half-written one appears.
//
// A target that exists and is no regular file (a device such as /dev/full or
// /dev/stdout, a FIFO) is written directly: it cannot be replaced.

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

  // In a host that handles those signals itself and unwinds (Python raises
  // KeyboardInterrupt, and the destructor removes the file), called once at
  // the start: no handler of ours is installed.
  static void leaveSignalsToHost();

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
  int slot_ = -1;  // in the list the signal handler removes
  bool done_ = false;
};

}  // namespace hene
