#pragma once
// A sweep cut into N interleaved shares for the tasks of an array job: share
// K (from 1) runs the designs K-1, K-1+N, K-1+2N, ... of the whole sweep, each
// giving the row the whole sweep gives it, and the shares merged in the order
// 1 ... N give back the whole table. Interleaved, every share gets as many
// heavy and light designs as the next, whatever the order of the sweep.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace hene {

struct Shard {
  std::uint64_t number = 1;  // K, from 1
  std::uint64_t count = 1;   // N
};

// "K/N" with 1 <= K <= N. Throws InputError otherwise.
Shard parseShard(std::string_view text);

struct ShareInput {
  std::istream* in;
  std::string name;  // for messages
};

// Writes the whole table from its shares, given in the order 1/N ... N/N:
// one line of each in turn. Shares of CSV start with the same header line,
// which is written once; shares of JSON lines (a first line that opens an
// object) have none. Throws InputError when the shares cannot be those of one
// sweep: different headers, a share with a row too many or too few for its
// place, a last line without its end.
void mergeShares(const std::vector<ShareInput>& shares,
                 const std::function<void(std::string_view)>& write);

}  // namespace hene
