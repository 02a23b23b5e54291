#pragma once
// An output file written whole or not at all: the text goes to a temporary
// file beside it, renamed over the name once complete, so that an earlier
// file of that name is never left half overwritten.

#include <fstream>
#include <string>

namespace hene {

class WholeFile {
 public:
  WholeFile() = default;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
  ~WholeFile();  // removes the temporary file unless committed

  // Opens the temporary file; false (with errno's reason in `error`) if it
  // cannot be made.
  bool open(const std::string& path, std::string& error);
  std::ostream& stream() { return stream_; }
  // Flushes, closes and renames; false with the reason when any write failed.
  bool commit(std::string& error);

 private:
  std::string path_, temporary_;
  std::ofstream stream_;
  bool committed_ = false;
};

}  // namespace hene
