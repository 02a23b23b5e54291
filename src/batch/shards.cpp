#include "batch/shards.h"

#include <charconv>

#include "base/input_error.h"

namespace hene {

namespace {

bool readNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The next line of a share without its end; false at the end of the share.
bool nextLine(const ShareInput& share, std::string& line) {
  if (!std::getline(*share.in, line)) return false;
  if (share.in->eof()) {
    throw InputError(share.name + " ends in the middle of a line: the share is not complete");
  }
  return true;
}

[[noreturn]] void notInterleaved(const ShareInput& share) {
  throw InputError(share.name +
                   " has a row more or less than its place allows: give every share of one "
                   "sweep, 1/N to N/N, in that order");
}

}  // namespace

Shard parseShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  Shard shard;
  if (slash == std::string_view::npos || !readNumber(text.substr(0, slash), shard.number) ||
      !readNumber(text.substr(slash + 1), shard.count) || shard.number < 1 ||
      shard.number > shard.count) {
    throw InputError(quotedInput(text) +
                     " is no share; write K/N, K from 1 to N (3/8: the third of eight)");
  }
  return shard;
}

void mergeShares(const std::vector<ShareInput>& shares,
                 const std::function<void(std::string_view)>& write) {
  if (shares.empty()) return;
  std::string line, header;
  // The first line tells whether the shares have a header.
  bool pending = nextLine(shares.front(), line);
  const bool headed = pending && !line.starts_with('{');
  if (headed) {
    header = line;
    for (std::size_t k = 1; k < shares.size(); ++k) {
      if (!nextLine(shares[k], line) || line != header) {
        throw InputError(shares[k].name + " does not start with the header of " +
                         shares.front().name + ": the shares are not of one sweep");
      }
    }
    write(header + '\n');
    pending = false;
  }
  // Round after round, one row of each share; the first share without one
  // ends the table, and no share may have a row after it.
  for (;;) {
    for (std::size_t k = 0; k < shares.size(); ++k) {
      if (!pending && !nextLine(shares[k], line)) {
        for (std::size_t j = k + 1; j < shares.size(); ++j) {
          if (nextLine(shares[j], line)) notInterleaved(shares[j]);
        }
        for (std::size_t j = 0; j < k; ++j) {
          if (nextLine(shares[j], line)) notInterleaved(shares[j]);
        }
        return;
      }
      pending = false;
      line += '\n';
      write(line);
    }
  }
}

}  // namespace hene
