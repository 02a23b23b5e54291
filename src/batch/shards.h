#pragma once
// A sweep cut into N interleaved shares for the tasks of an array job: share
// K (from 1) runs the designs K-1, K-1+N, K-1+2N, ... of the whole sweep, each
// giving the row the whole sweep gives it, and the shares merged in the order
// 1 ... N give back the whole table. Interleaved, every share gets as many
// heavy and light designs as the next, whatever the order of the sweep.
//
// A share opens with a line of its own that names its place and the sweep it
// belongs to: a comment for CSV, which a designs reader skips
//   # hene sweep share 2/4 of 270 designs, sweep 3f1c0a9e5d2b7c44
// and an object of three members for JSON lines
//   {"share":"2/4","designs":270,"sweep":"3f1c0a9e5d2b7c44"}
// The sweep's fingerprint is a hash of its designs (the inputs' values, or
// every row of its designs file) and its model, so that shares of another
// sweep are told apart from its own.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_list.h"
#include "design/power_model.h"

namespace hene {

struct Shard {
  std::uint64_t number = 1;  // K, from 1
  std::uint64_t count = 1;   // N
};

// "K/N" with 1 <= K <= N. Throws InputError otherwise.
Shard parseShard(std::string_view text);

// 16 hexadecimal digits of the whole sweep's designs and model.
std::string sweepFingerprint(const DesignList& whole, PowerModel model);

// The first line of a share, with its end.
std::string shareLine(Shard shard, std::uint64_t designs, std::string_view fingerprint,
                      bool jsonLines);

// The rows share K of N takes of a sweep of `designs`.
std::uint64_t shareRows(Shard shard, std::uint64_t designs);

struct ShareInput {
  std::istream* in;
  std::string name;  // for messages
};

// Writes the whole table from its shares, given in the order 1/N ... N/N:
// the header once (CSV), then one row of each in turn. Every line of a share
// is checked as a row of its table: as many cells as the header, the inputs'
// cells numbers (CSV); an object with the members of the first row (JSON
// lines). Throws InputError naming the share, the line and the cause: a share
// of another sweep or of another form, out of its place, missing, with rows
// too few or too many for its place, a line ended by CR LF or cut short.
void mergeShares(const std::vector<ShareInput>& shares,
                 const std::function<void(std::string_view)>& write);

}  // namespace hene
