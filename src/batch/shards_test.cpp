/*
 * Checks how a sweep is cut into shares and merged again, with the shares built as strings in
 * memory and read through string streams. sharesOf deals the rows out in turn, merged runs
 * mergeShares over the texts and collects what it writes, and wholeTable gives the table to
 * compare with. The refusal cases start from a good set of shares, spoil it in one way and compare
 * the whole error message, so a change of wording in mergeShares shows up here too.
 */
#include "batch/shards.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/input_error.h"
#include "batch/design_list.h"

namespace hene {
namespace {

TEST(Shard, ReadsKOfN) {
  const Shard shard = parseShard("3/8");
  EXPECT_EQ(shard.number, 3u);
  EXPECT_EQ(shard.count, 8u);
  EXPECT_EQ(parseShard("1/1").count, 1u);
  // K outside 1 to N, a missing part, a sign, a space, trailing text and an N beyond 64 bits must
  // each be refused.
  for (const char* wrong : {"0/4", "5/4", "4", "/4", "1/", "1/0", "+1/2", "1/2x", "-1/2", "1 /2",
                            "1/99999999999999999999"}) {
    EXPECT_THROW(parseShard(wrong), InputError) << wrong;
  }
}

TEST(DesignSlice, SharesInterleaveAndRangesCut) {
  DesignTable whole([] {
    std::vector<DesignInputs> rows(10);
    // D holds the row's own index, so the list of D values shows which rows a slice took and in
    // what order.
    for (int i = 0; i < 10; ++i) rows[std::size_t(i)].D = float(i);
    return rows;
  }());
  auto numbers = [](const DesignList& list) {
    std::vector<float> out;
    for (std::uint64_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).D);
    return out;
  };
  EXPECT_EQ(numbers(DesignSlice::share(whole, 1, 3)), (std::vector<float>{0, 3, 6, 9}));
  EXPECT_EQ(numbers(DesignSlice::share(whole, 3, 3)), (std::vector<float>{2, 5, 8}));
  EXPECT_EQ(numbers(DesignSlice::share(whole, 10, 10)), (std::vector<float>{9}));
  // Share 11 of 12 would start at index 10, one past the last of the 10 rows: it is empty, not an
  // error.
  EXPECT_EQ(DesignSlice::share(whole, 11, 12).size(), 0u);
  EXPECT_EQ(numbers(DesignSlice::range(whole, 8, 20)), (std::vector<float>{8, 9}));
  EXPECT_EQ(DesignSlice::range(whole, 12, 20).size(), 0u);
}

// The shares of a table of `total` rows, cut as --shard cuts them: CSV with
// the header "D,x" and rows "0.5,K", or JSON lines {"D":K}.
std::vector<std::string> sharesOf(int total, int count, bool json,
                                  const std::string& sweep = "0123456789abcdef") {
  std::vector<std::string> shares;
  for (int k = 1; k <= count; ++k) {
    // A share without rows still gets its opening: of 2 rows in 5 shares, shares 3 to 5 hold the
    // share line and, for CSV, the header alone.
    shares.push_back(
        shareLine({std::uint64_t(k), std::uint64_t(count)}, std::uint64_t(total), sweep, json) +
        (json ? "" : "D,x\n"));
  }
  for (int row = 0; row < total; ++row) {
    // Row 4 of a table in 3 shares goes to index 4 % 3 = 1, which is share 2/3.
    shares[std::size_t(row % count)] +=
        json ? "{\"D\":" + std::to_string(row) + "}\n" : "0.5," + std::to_string(row) + "\n";
  }
  return shares;
}

// The whole table as the sweep without --shard writes it.
std::string wholeTable(int total, bool json) {
  std::string text = json ? "" : "D,x\n";
  for (int row = 0; row < total; ++row)
    text += json ? "{\"D\":" + std::to_string(row) + "}\n" : "0.5," + std::to_string(row) + "\n";
  return text;
}

std::string merged(const std::vector<std::string>& texts) {
  std::vector<std::istringstream> streams;
  streams.reserve(texts.size());
  for (const std::string& text : texts) streams.emplace_back(text);
  std::vector<ShareInput> shares;
  // The pointers are taken once every stream is in place, since a vector that grows moves its
  // elements. The streams must outlive the call of mergeShares below.
  for (std::size_t k = 0; k < streams.size(); ++k)
    shares.push_back({&streams[k], "share" + std::to_string(k + 1)});
  std::string out;
  mergeShares(shares, [&](std::string_view text) { out.append(text); });
  return out;
}

TEST(MergeShares, GivesBackTheWholeTable) {
  for (const bool json : {true, false}) {
    // Uneven shares, even shares, more shares than rows, a table of no rows, and a single share.
    for (const auto& [total, count] : {std::pair{10, 3}, {9, 3}, {2, 5}, {0, 4}, {7, 1}, {1, 1}}) {
      EXPECT_EQ(merged(sharesOf(total, count, json)), wholeTable(total, json))
          << total << "/" << count;
    }
  }
}

TEST(MergeShares, TheShareLinesOfCsvAndJson) {
  EXPECT_EQ(shareLine({2, 4}, 270, "3f1c0a9e5d2b7c44", false),
            "# hene sweep share 2/4 of 270 designs, sweep 3f1c0a9e5d2b7c44\n");
  EXPECT_EQ(shareLine({2, 4}, 270, "3f1c0a9e5d2b7c44", true),
            "{\"share\":\"2/4\",\"designs\":270,\"sweep\":\"3f1c0a9e5d2b7c44\"}\n");
  // 10 rows in 3 shares are 4, 3 and 3; with 2 rows, share 4 of 5 has none.
  EXPECT_EQ(shareRows({1, 3}, 10), 4u);
  EXPECT_EQ(shareRows({3, 3}, 10), 3u);
  EXPECT_EQ(shareRows({4, 5}, 2), 0u);
}

// The share at fault is named, with its line and the real cause.
TEST(MergeShares, RefusesSharesThatDoNotFitNamingTheShareLineAndCause) {
  // Both outcomes are checked: a merge that succeeds is a failure of the test, and an InputError
  // must carry exactly the text told.
  auto refused = [](const std::vector<std::string>& shares, const std::string& told) {
    try {
      merged(shares);
      ADD_FAILURE() << "merged: " << told;
    } catch (const InputError& error) {
      EXPECT_EQ(std::string(error.what()), told);
    }
  };
  const std::vector<std::string> csv = sharesOf(10, 3, false);  // 4, 3 and 3 rows
  const std::vector<std::string> json = sharesOf(10, 3, true);
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, and `from` must occur in the text: otherwise find gives
    // npos and replace throws std::out_of_range.
    return text.replace(text.find(from), from.size(), to);
  };
  refused({csv[1], csv[0], csv[2]},
          "share1 is share 2/3, given in the place of 1/3: give every "
          "share, 1/N to N/N, in that order");
  refused({csv[0], csv[1]},
          "3 shares make the table of this sweep; 2 are given (the last is share2)");
  refused({csv[0], csv[1], csv[2] + "0.5,99\n"}, "share3:6: a row more than the 3 its place takes");
  refused({csv[0], replaced(csv[1], "0.5,4\n", ""), csv[2]},
          "share2 ends after 2 rows of the 3 its place needs");
  refused({csv[0], replaced(csv[1], "0.5,4\n", "0.5,4\n0.5,4\n"), csv[2]},
          "share2:6: a row more than the 3 its place takes");
  refused({csv[0], replaced(csv[1], "D,x", "X,x"), csv[2]},
          "share2:2: not the header of share1: the shares are not of one sweep");
  refused({csv[0], replaced(csv[1], "0.5,4", "junk"), csv[2]},
          "share2:4: 1 cell, the header has 2: the line is no row of the table");
  refused({csv[0], replaced(csv[1], "0.5,4", "0.5x,4"), csv[2]},
          "share2:4, column D: '0.5x' is not a number: the line is no row of the table");
  refused({csv[0], replaced(csv[1], "0.5,4\n", "\n"), csv[2]},
          "share2:4: a blank line where a row of the table belongs");
  refused({csv[0], replaced(csv[1], "\n", "\r\n"), csv[2]},
          "share2:1: the line ends in CR LF: the share was changed since hene wrote it (its "
          "lines end in LF alone)");
  // The last row keeps all its cells and lacks just its LF, which is enough to count as cut short.
  refused({csv[0], csv[1].substr(0, csv[1].size() - 1), csv[2]},
          "share2:5: the share ends in the middle of a line: it is not complete");
  refused({csv[0], json[1], csv[2]},
          "share2 is a share of JSON lines, share1 of CSV: the shares are not of one sweep");
  // Total, count and place agree here; the fingerprint alone tells the sweeps apart.
  refused({csv[0], sharesOf(10, 3, false, "fedcba9876543210")[1], csv[2]},
          "share2 is a share of another sweep than share1 (sweep fedcba9876543210 of 10 designs "
          "in 3 shares, not 0123456789abcdef of 10 in 3)");
  refused({csv[0], "D,x\n0.5,1\n", csv[2]},
          "share2:1: 'D,x' is not the first line of a share: give the files of hene sweep --shard");
  refused({csv[0], "", csv[2]}, "share2 is empty: it is no share");
  refused({json[0], replaced(json[1], "{\"D\":4}", "{\"not\":\"hene\"}"), json[2]},
          "share2:3: the object's members are not those of the row at share1:2: the line is no "
          "row of the table");
  refused({json[0], replaced(json[1], "{\"D\":4}", "[1]"), json[2]},
          "share2:3: '[1]' is no JSON object: the line is no row of the table");
}

}  // namespace
}  // namespace hene
