/*
 * Splits a sweep into shares and puts their outputs together again as one table. Share K of N
 * holds the designs K, K + N, K + 2N and so on, and its first line names the share, the number of
 * designs and a fingerprint of the whole sweep. mergeShares first reads that line of every share
 * and settles that they belong together and stand in order, then compares the CSV headers, then
 * takes one row from each share in turn. The rows are checked for their shape and written as they
 * were read.
 */
#include "batch/shards.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>
#include <optional>

#include "base/input_error.h"
#include "batch/designs_file.h"
#include "batch/sweep_values.h"

namespace hene {

namespace {

// Takes digits alone, to the end of the text, and fails on a number beyond 64 bits. After a
// failure `value` may already hold the digits before a stray character, so it is not to be used.
bool readNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// FNV-1a, 64 bits: enough to tell one sweep from another, not a seal.
struct Fingerprint {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  void add(std::string_view text) {
    for (const char c : text) {
      // Without the cast a char above 127 could be negative and would change the upper bits of the
      // hash too.
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ull;
    }
    // The length closes each text, so that "ab", "c" and "a", "bc" do not feed in the same bytes.
    add(std::uint64_t(text.size()));
  }
  void add(std::uint64_t value) {
    // The lowest byte goes first by shifting, so the result does not depend on the byte order of
    // the machine.
    for (int i = 0; i < 8; ++i, value >>= 8) {
      hash ^= value & 0xff;
      hash *= 0x100000001b3ull;
    }
  }
  void add(const DesignInputs& inputs) {
    for (int input = 0; input < kInputCount; ++input) {
      std::uint32_t bits = 0;
      const float value = inputs[input];
      // The bits of the float are hashed, not a printed form, so the smallest difference between
      // two inputs counts.
      std::memcpy(&bits, &value, sizeof bits);
      add(std::uint64_t(bits));
    }
  }
};

constexpr std::string_view kShareComment = "# hene sweep share ";

// What the first line of a share tells.
struct ShareHead {
  Shard shard;
  std::uint64_t designs = 0;
  std::string sweep;
  bool jsonLines = false;
};

std::optional<ShareHead> readShareHead(std::string_view line) {
  ShareHead head;
  std::string_view share;
  std::string_view designs;
  // These hold the text that `share` and `designs` point to for a JSON line, so they have to live
  // until both are read below.
  std::string shareText, designsText;
  if (line.starts_with(kShareComment)) {
    // "# hene sweep share 2/4 of 270 designs, sweep 3f1c0a9e5d2b7c44"
    std::string_view rest = line.substr(kShareComment.size());
    // In the example " of " is at 3 and " designs, sweep " at 10: the share is the first 3
    // characters, the count the 3 from 7, and the fingerprint begins at 26.
    const std::size_t of = rest.find(" of ");
    const std::size_t count = rest.find(" designs, sweep ");
    if (of == rest.npos || count == rest.npos || count < of) return std::nullopt;
    share = rest.substr(0, of);
    designs = rest.substr(of + 4, count - of - 4);
    head.sweep = std::string(rest.substr(count + 16));
  } else if (line.starts_with('{')) {
    // With exceptions turned off a text that is no JSON gives a discarded value, which is no
    // object and so is refused below.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object() || object.size() != 3 || !object.contains("share") ||
        !object["share"].is_string() || !object.contains("designs") ||
        !object["designs"].is_number_unsigned() || !object.contains("sweep") ||
        !object["sweep"].is_string()) {
      return std::nullopt;
    }
    head.jsonLines = true;
    shareText = object["share"].get<std::string>();
    designsText = std::to_string(object["designs"].get<std::uint64_t>());
    share = shareText;
    designs = designsText;
    head.sweep = object["sweep"].get<std::string>();
  } else {
    return std::nullopt;
  }
  try {
    // The error is turned into an empty result, so that mergeShares can refuse the whole line with
    // the name of its file.
    head.shard = parseShard(share);
  } catch (const InputError&) {
    return std::nullopt;
  }
  // sweepFingerprint writes 16 digits; whether they are the right ones is settled by comparing the
  // shares with each other.
  if (!readNumber(designs, head.designs) || head.sweep.size() != 16) return std::nullopt;
  return head;
}

// One share being read: its name and the number of its last line read.
struct ShareReader {
  // A reference: the shares given to mergeShares have to outlive their readers.
  const ShareInput& input;
  long line = 0;

  std::string where() const { return input.name + ":" + std::to_string(line); }

  // The next line without its end; false at the end of the share.
  bool next(std::string& text) {
    if (!std::getline(*input.in, text)) return false;
    ++line;
    // getline meets the end of the stream here when the last line has no LF. Such a row may be cut
    // short and still look whole ("1.25" cut to "1.2"), so it is refused.
    if (input.in->eof()) {
      throw InputError(where() + ": the share ends in the middle of a line: it is not complete");
    }
    if (text.ends_with('\r')) {
      throw InputError(where() +
                       ": the line ends in CR LF: the share was changed since hene wrote it "
                       "(its lines end in LF alone)");
    }
    return true;
  }
};

// What a row of the table must be.
class RowCheck {
 public:
  // From the header of CSV shares; JSON rows take the members of the first.
  void takeHeader(std::string_view header) {
    std::vector<std::string> unescaped;
    const std::vector<std::string_view> names = splitCsvCells(header, unescaped);
    cells_ = names.size();
    for (std::size_t k = 0; k < names.size(); ++k) {
      // A column may carry its unit in brackets after the name; without a bracket the whole cell
      // is the name.
      const std::string_view name = names[k].substr(0, names[k].find('['));
      for (int input = 0; input < kInputCount; ++input) {
        // Remembers the column and the input it holds. Columns that are no input are left out, and
        // their cells are not looked into later.
        if (name == kInputNames[std::size_t(input)]) inputCells_.push_back({k, input});
      }
    }
  }

  void check(const ShareReader& share, std::string_view line, bool jsonLines) {
    if (line.find_first_not_of(" \t") == line.npos) {
      throw InputError(share.where() + ": a blank line where a row of the table belongs");
    }
    if (jsonLines) {
      checkJson(share, line);
    } else {
      checkCsv(share, line);
    }
  }

 private:
  void checkCsv(const ShareReader& share, std::string_view line) {
    std::vector<std::string_view> cells;
    try {
      cells = splitCsvCells(line, unescaped_);
    } catch (const InputError& error) {
      throw InputError(share.where() + ": " + error.what());
    }
    // This has to come before the loop below, which indexes the cells by the columns of the
    // header.
    if (cells.size() != cells_) {
      throw InputError(share.where() + ": " + std::to_string(cells.size()) +
                       (cells.size() == 1 ? " cell" : " cells") + ", the header has " +
                       std::to_string(cells_) + ": the line is no row of the table");
    }
    for (const auto& [cell, input] : inputCells_) {
      if (const std::string mistake = typedValueMistake(cells[cell]); !mistake.empty()) {
        throw InputError(share.where() + ", column " +
                         std::string(kInputNames[std::size_t(input)]) + ": " +
                         quotedInput(cells[cell]) + mistake + ": the line is no row of the table");
      }
    }
  }

  void checkJson(const ShareReader& share, std::string_view line) {
    const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
    if (!row.is_object()) {
      throw InputError(share.where() + ": " + quotedInput(line) +
                       " is no JSON object: the line is no row of the table");
    }
    std::vector<std::string> members;
    // The parsed object keeps its members sorted by name, so two rows match whatever the order
    // they were written in.
    for (const auto& [key, value] : row.items()) members.push_back(key);
    if (!membersTaken_) {
      members_ = std::move(members);
      membersTaken_ = true;
      // The place of the first row is kept for the message about a later one that differs from it.
      first_ = share.where();
      return;
    }
    if (members != members_) {
      throw InputError(share.where() + ": the object's members are not those of the row at " +
                       first_ + ": the line is no row of the table");
    }
  }

  std::size_t cells_ = 0;
  std::vector<std::pair<std::size_t, int>> inputCells_;
  std::vector<std::string> unescaped_;
  std::vector<std::string> members_;
  bool membersTaken_ = false;
  std::string first_;
};

std::string shardText(Shard shard) {
  return std::to_string(shard.number) + "/" + std::to_string(shard.count);
}

}  // namespace

Shard parseShard(std::string_view text) {
  const std::size_t slash = text.find('/');
  Shard shard;
  // "0/4", "5/4" and "/4" are refused here. As K is at least 1 and at most N, N cannot be 0, which
  // shareRows relies on when it divides.
  if (slash == std::string_view::npos || !readNumber(text.substr(0, slash), shard.number) ||
      !readNumber(text.substr(slash + 1), shard.count) || shard.number < 1 ||
      shard.number > shard.count) {
    throw InputError(quotedInput(text) +
                     " is no share; write K/N, K from 1 to N (3/8: the third of eight)");
  }
  return shard;
}

std::string sweepFingerprint(const DesignList& whole, PowerModel model) {
  Fingerprint print;
  // What is added, and in which order, makes up the fingerprint: after a change here, new shares
  // no longer match those written before.
  print.add(powerModelName(model));
  print.add(whole.size());
  // A grid by the values of its axes (a grid of a billion designs has few),
  // anything else design by design.
  if (const auto* grid = dynamic_cast<const DesignGrid*>(&whole)) {
    for (int input = 0; input < kInputCount; ++input) {
      const SweepValues& axis = grid->axis(input);
      print.add(axis.size());
      // The values of an axis are hashed as texts, while a list is hashed by its floats, so the
      // same designs given as a grid and as a list do not count as one sweep.
      for (std::uint64_t k = 0; k < axis.size(); ++k) print.add(axis.textAt(k));
    }
  } else {
    for (std::uint64_t k = 0; k < whole.size(); ++k) print.add(whole.at(k));
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  // From the top four bits down, leading zeros included, so the text has the 16 digits
  // readShareHead asks for.
  for (int shift = 60; shift >= 0; shift -= 4) text.push_back(hex[(print.hash >> shift) & 15]);
  return text;
}

std::string shareLine(Shard shard, std::uint64_t designs, std::string_view fingerprint,
                      bool jsonLines) {
  // readShareHead takes exactly these three members and the wording of the comment line below, so
  // the two functions have to change together.
  if (jsonLines) {
    return "{\"share\":\"" + shardText(shard) + "\",\"designs\":" + std::to_string(designs) +
           ",\"sweep\":\"" + std::string(fingerprint) + "\"}\n";
  }
  return std::string(kShareComment) + shardText(shard) + " of " + std::to_string(designs) +
         " designs, sweep " + std::string(fingerprint) + "\n";
}

std::uint64_t shareRows(Shard shard, std::uint64_t designs) {
  // Of 270 designs in 4 shares, share 2 has (270 - 2) / 4 + 1 = 68 rows and share 3 has 267 / 4 +
  // 1 = 67. The first test gives 0 to a share beyond the last design, where the unsigned
  // subtraction would wrap.
  return designs < shard.number ? 0 : (designs - shard.number) / shard.count + 1;
}

// Rows are written as soon as they are checked, so an error can come after part of the table has
// gone out; the table is whole once this returns. With no shares nothing is written.
void mergeShares(const std::vector<ShareInput>& shares,
                 const std::function<void(std::string_view)>& write) {
  if (shares.empty()) return;
  std::vector<ShareReader> readers;
  readers.reserve(shares.size());
  for (const ShareInput& share : shares) readers.push_back({share});

  // Every share's place in one sweep, from its first line.
  std::string line;
  std::vector<ShareHead> heads;
  for (ShareReader& reader : readers) {
    if (!reader.next(line)) throw InputError(reader.input.name + " is empty: it is no share");
    std::optional<ShareHead> head = readShareHead(line);
    if (!head) {
      throw InputError(reader.where() + ": " + quotedInput(line) +
                       " is not the first line of a share: give the files of hene sweep --shard");
    }
    // The first share is compared with itself and passes. The reference is taken anew in each
    // pass, as push_back may move the heads.
    const ShareHead& first = heads.empty() ? *head : heads.front();
    const std::string& firstName = readers.front().input.name;
    if (head->jsonLines != first.jsonLines) {
      throw InputError(reader.input.name + " is a share of " +
                       (head->jsonLines ? "JSON lines" : "CSV") + ", " + firstName + " of " +
                       (first.jsonLines ? "JSON lines" : "CSV") +
                       ": the shares are not of one sweep");
    }
    if (head->sweep != first.sweep || head->designs != first.designs ||
        head->shard.count != first.shard.count) {
      throw InputError(reader.input.name + " is a share of another sweep than " + firstName +
                       " (sweep " + head->sweep + " of " + std::to_string(head->designs) +
                       " designs in " + std::to_string(head->shard.count) + " shares, not " +
                       first.sweep + " of " + std::to_string(first.designs) + " in " +
                       std::to_string(first.shard.count) + ")");
    }
    // The place is counted from the heads accepted so far, so a share left out, given twice or out
    // of order is caught at the first that does not fit.
    const Shard place{heads.size() + 1, first.shard.count};
    if (head->shard.number != place.number) {
      throw InputError(reader.input.name + " is share " + shardText(head->shard) +
                       ", given in the place of " + shardText(place) +
                       ": give every share, 1/N to N/N, in that order");
    }
    heads.push_back(std::move(*head));
  }
  const std::uint64_t count = heads.front().shard.count;
  // Too many shares do not get this far: one more than N would need a number above N, which its
  // first line cannot carry. What is caught here is shares missing at the end.
  if (shares.size() != count) {
    throw InputError(std::to_string(count) + " shares make the table of this sweep; " +
                     std::to_string(shares.size()) + " are given (the last is " +
                     readers.back().input.name + ")");
  }
  const bool jsonLines = heads.front().jsonLines;
  const std::uint64_t designs = heads.front().designs;

  RowCheck rows;
  if (!jsonLines) {
    std::string header;
    for (ShareReader& reader : readers) {
      // The header is asked of every share, even one that has no rows because there are fewer
      // designs than shares.
      if (!reader.next(line)) {
        throw InputError(reader.input.name + " ends after its first line: the header is missing");
      }
      if (&reader == &readers.front()) {
        header = line;
      } else if (line != header) {
        throw InputError(reader.where() + ": not the header of " + readers.front().input.name +
                         ": the shares are not of one sweep");
      }
    }
    rows.takeHeader(header);
    write(header + '\n');
  }

  // Round after round, one row of each share, as many as its place takes.
  for (std::uint64_t round = 0;; ++round) {
    // A round takes one row from each share in order, which restores the order of the designs:
    // with 5 designs in 2 shares the rounds give 1 2, 3 4 and 5.
    bool any = false;
    for (std::size_t k = 0; k < readers.size(); ++k) {
      ShareReader& reader = readers[k];
      const std::uint64_t needed = shareRows(heads[k].shard, designs);
      if (round >= needed) {
        // A share that has given its rows must be at its end. The last round, in which no share
        // has a row left, still has to run to make this test on the longest ones.
        if (reader.next(line)) {
          throw InputError(reader.where() + ": a row more than the " + std::to_string(needed) +
                           " its place takes");
        }
        continue;
      }
      if (!reader.next(line)) {
        throw InputError(reader.input.name + " ends after " + std::to_string(round) +
                         " rows of the " + std::to_string(needed) + " its place needs");
      }
      rows.check(reader, line, jsonLines);
      // next took the LF off; it is put back after the check, so the row goes out as it was read.
      line += '\n';
      write(line);
      any = true;
    }
    if (!any) return;
  }
}

}  // namespace hene
