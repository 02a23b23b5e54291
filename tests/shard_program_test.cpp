// `hene sweep --shard K/N` and `hene merge-shards`: the shares of a sweep run
// apart, as the tasks of an array job, and merged give back its table byte
// for byte; shares that do not fit together are refused and leave OUT as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

using hene::testing::readFile;

// Designs of every kind: accepted, stopped at each stage, a fault (270 of them).
const std::string kSweep =
    "hene sweep --D 0,0.1:0.3:0.1,-1 --R1 0,0.5,5 --R2 2,1000 --L 30:150:60 --Lr 40 "
    "--G -200,1,3";
// Fewer designs than shares: the last shares are empty.
const std::string kFew = "hene sweep --D 0.2 --R1 1:5:1 --R2 2 --L 50 --Lr 60 --G 1";

class Shards : public hene::testing::ScratchDirectoryTest {};

TEST_F(Shards, MergedSharesAreTheWholeTable) {
  struct Case {
    const std::string& sweep;
    int count;
    const char* format;
  };
  for (const Case& c : std::vector<Case>{{kSweep, 1, "csv"},
                                         {kSweep, 4, "csv"},
                                         {kSweep, 7, "jsonl"},
                                         {kFew, 8, "csv"},
                                         {kFew, 8, "jsonl"}}) {
    const std::string n = std::to_string(c.count), format = std::string(" --format ") + c.format;
    const std::string line = c.sweep + format + " > whole && for k in $(seq " + n + "); do " +
                             c.sweep + format + " --jobs 2 --shard $k/" + n +
                             " --out share-$(printf %03d $k) || exit 9; done && "
                             "hene merge-shards merged share-* && rm share-*";
    ASSERT_EQ(run(line), 0) << n << c.format << ": " << errors();
    EXPECT_TRUE(readFile(dir_ / "merged") == readFile(dir_ / "whole")) << n << c.format;
  }
  // The rows of a share are the whole table's rows 2, 5, 8, ..., after its own line.
  ASSERT_EQ(run(kSweep + " > whole.csv && " + kSweep + " --shard 2/3 > share.csv"), 0);
  EXPECT_EQ(run("awk 'NR == 1 || (NR - 2) % 3 == 1' whole.csv > expected && tail -n +2 share.csv "
                "| cmp - expected"),
            0);
  EXPECT_EQ(run("head -n 1 share.csv | grep -qx '# hene sweep share 2/3 of 270 designs, sweep "
                "[0-9a-f]\\{16\\}'"),
            0);
  // A designs reader reads past the share's line, and - is standard output.
  ASSERT_EQ(run("hene sweep --designs share.csv --out - | tail -n +2 > again && tail -n +3 "
                "share.csv | cmp - again"),
            0)
      << errors();
  ASSERT_EQ(run("for k in 1 2 3; do " + kSweep +
                " --shard $k/3 > s$k.csv; done && "
                "hene merge-shards - s1.csv s2.csv s3.csv | cmp - whole.csv"),
            0)
      << errors();
}

TEST_F(Shards, MistakesAreStatusTwoAndLeaveOutAsItWas) {
  // 270 designs in four shares: 68, 68, 67 and 67 rows.
  ASSERT_EQ(run("for k in 1 2 3 4; do " + kSweep + " --shard $k/4 > $k.csv; done && " + kSweep +
                " > whole.csv && echo earlier > out.csv"),
            0);
  struct Case {
    std::string line;
    const char* told;
  };
  for (const Case& c : std::vector<Case>{
           {"hene merge-shards out.csv 3.csv 2.csv 1.csv 4.csv",
            "3.csv is share 3/4, given in the place of 1/4"},
           {"hene merge-shards out.csv 1.csv 2.csv 3.csv",
            "4 shares make the table of this "
            "sweep; 3 are given"},
           // The short share is named, not the intact ones after it.
           {"head -n 21 2.csv > c.csv && hene merge-shards out.csv 1.csv c.csv 3.csv 4.csv",
            "c.csv ends after 19 rows of the 68 its place needs"},
           {"head -n 2 3.csv > c.csv && hene merge-shards out.csv 1.csv 2.csv c.csv 4.csv",
            "c.csv ends after 0 rows of the 67 its place needs"},
           {"sed 2s/D/X/ 2.csv > c.csv && hene merge-shards out.csv 1.csv c.csv 3.csv 4.csv",
            "c.csv:2: not the header of 1.csv"},
           {"head -c -1 4.csv > c.csv && hene merge-shards out.csv 1.csv 2.csv 3.csv c.csv",
            "c.csv:69: the share ends in the middle of a line"},
           {"sed 's/$/\\r/' 2.csv > c.csv && hene merge-shards out.csv 1.csv c.csv 3.csv 4.csv",
            "c.csv:1: the line ends in CR LF"},
           {"sed '9s/.*/junk/' 3.csv > c.csv && hene merge-shards out.csv 1.csv 2.csv c.csv 4.csv",
            "c.csv:9: 1 cell, the header has "},
           {"sed '9s/^[^,]*,/x,/' 3.csv > c.csv && hene merge-shards out.csv 1.csv 2.csv c.csv "
            "4.csv",
            "c.csv:9, column D: 'x' is not a number"},
           {"sed '9s/.*//' 3.csv > c.csv && hene merge-shards out.csv 1.csv 2.csv c.csv 4.csv",
            "c.csv:9: a blank line"},
           {"hene merge-shards out.csv 1.csv 2.csv ./2.csv 4.csv",
            "the share 2.csv is given twice (also as ./2.csv)"},
           {kSweep + " --shard 3/4 --model converged > c.csv && "
                     "hene merge-shards out.csv 1.csv 2.csv c.csv 4.csv",
            "c.csv is a share of another sweep than 1.csv"},
           {kSweep + " --shard 3/4 --format jsonl > c.csv && "
                     "hene merge-shards out.csv 1.csv 2.csv c.csv 4.csv",
            "c.csv is a share of JSON lines, 1.csv of CSV"},
           {kSweep + " --format jsonl --shard 1/2 > j1 && " + kSweep +
                " --format jsonl --shard 2/2 | sed '5s/.*/{\"not\":\"hene\"}/' > j2 && "
                "hene merge-shards out.csv j1 j2",
            "j2:5: the object's members are not those of the row at j1:2"},
           {"hene merge-shards out.csv whole.csv 2.csv", "whole.csv:1: 'D,R1,R2,L,Lr,G,p,"},
           {"hene merge-shards out.csv 1.csv missing.csv", "cannot read the share missing.csv"},
           {"hene merge-shards 1.csv 1.csv 2.csv", "1.csv is a share too"},
       }) {
    EXPECT_EQ(run(c.line), 2) << c.line;
    EXPECT_NE(errors().find(c.told), std::string::npos) << c.line << "\n" << errors();
    EXPECT_EQ(readFile(dir_ / "out.csv"), "earlier\n") << c.line;
  }
}

// What is refused before any share is read is read in process.
TEST(ShardMistakes, ANoShareOrAPictureOfOneIsStatusTwo) {
  const std::string sweep = kSweep.substr(std::string("hene ").size());
  struct Case {
    std::string line;
    const char* told;
  };
  for (const Case& c : std::vector<Case>{
           {"merge-shards out.csv", "SHARE is required"},
           {sweep + " --shard 0/2", "'0/2' is no share"},
           {sweep + " --shard 3/2", "'3/2' is no share"},
           {sweep + " --shard 1/2 --plot p.svg", "a share of one (--shard) has no picture"},
       }) {
    const hene::testing::Outcome run = hene::testing::runHeneInProcess(c.line);
    EXPECT_EQ(run.status, 2) << c.line;
    EXPECT_EQ(run.out, "") << c.line;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << c.line << "\n" << run.err;
  }
}

}  // namespace
