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
  for (const char* wrong : {"0/4", "5/4", "4", "/4", "1/", "1/0", "+1/2", "1/2x", "-1/2", "1 /2",
                            "1/99999999999999999999"}) {
    EXPECT_THROW(parseShard(wrong), InputError) << wrong;
  }
}

TEST(DesignSlice, SharesInterleaveAndRangesCut) {
  DesignTable whole([] {
    std::vector<DesignInputs> rows(10);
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
  EXPECT_EQ(DesignSlice::share(whole, 11, 12).size(), 0u);
  EXPECT_EQ(numbers(DesignSlice::range(whole, 8, 20)), (std::vector<float>{8, 9}));
  EXPECT_EQ(DesignSlice::range(whole, 12, 20).size(), 0u);
}

// The shares of "h" + rows 0 ... total-1, cut as --shard cuts them.
std::vector<std::string> sharesOf(int total, int count, bool header) {
  std::vector<std::string> shares(std::size_t(count), header ? "h\n" : "");
  for (int row = 0; row < total; ++row)
    shares[std::size_t(row % count)] += "{" + std::to_string(row) + "\n";
  return shares;
}

std::string merged(const std::vector<std::string>& texts) {
  std::vector<std::istringstream> streams;
  streams.reserve(texts.size());
  for (const std::string& text : texts) streams.emplace_back(text);
  std::vector<ShareInput> shares;
  for (std::size_t k = 0; k < streams.size(); ++k)
    shares.push_back({&streams[k], "share" + std::to_string(k + 1)});
  std::string out;
  mergeShares(shares, [&](std::string_view text) { out.append(text); });
  return out;
}

TEST(MergeShares, GivesBackTheWholeTable) {
  for (const bool header : {true, false}) {
    for (const auto& [total, count] : {std::pair{10, 3}, {9, 3}, {2, 5}, {0, 4}, {7, 1}, {1, 1}}) {
      const std::string whole = sharesOf(total, 1, header).front();
      EXPECT_EQ(merged(sharesOf(total, count, header)), whole) << total << "/" << count;
    }
  }
}

TEST(MergeShares, RefusesSharesThatDoNotFit) {
  auto refused = [](const std::vector<std::string>& shares, const std::string& named) {
    try {
      merged(shares);
      ADD_FAILURE() << "merged";
    } catch (const InputError& error) {
      EXPECT_NE(std::string(error.what()).find(named), std::string::npos) << error.what();
    }
  };
  std::vector<std::string> shares = sharesOf(10, 3, true);  // 4, 3 and 3 rows
  refused({shares[1], shares[0], shares[2]}, "share2");     // out of order
  refused({shares[0], shares[1], shares[2] + "{99\n"}, "share3");
  refused({shares[0], "x\n{1\n", shares[2]}, "header");
  std::string cut = shares[2];
  cut.pop_back();
  refused({shares[0], shares[1], cut}, "middle of a line");
}

}  // namespace
}  // namespace hene
