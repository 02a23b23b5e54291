// Every table hene sweep, hene optimize and hene tolerance write reads back
// as a designs file: its six input columns give the same designs, and the
// sweep of them the same rows. A tolerance band that would draw samples
// beyond single precision is refused before any work (read in process).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

using hene::testing::readFile;

class TablesReadBack : public hene::testing::ScratchDirectoryTest {};

TEST_F(TablesReadBack, AsTheDesignsTheyHold) {
  const std::string tube = "--D 0.2 --R1 2 --R2 5 --L 100 --G 1";
  ASSERT_EQ(run("hene sweep " + tube +
                " --Lr 40:300:20 > sweep.csv && "
                "hene optimize " +
                tube +
                " --Lr 40:300 --max-evals 30 --trace trace.csv "
                "--out best.csv && "
                "hene tolerance " +
                tube +
                " --Lr 50 --tol-Lr 5 --tol-R1 2% --samples 30 "
                "--out samples.csv > /dev/null"),
            0)
      << errors();
  for (const char* table : {"sweep.csv", "trace.csv", "best.csv", "samples.csv"}) {
    // The columns of a design: the inputs to the fault, before a study's own.
    ASSERT_EQ(run(std::string("hene sweep --designs ") + table + " > again.csv && cut -d, -f1-27 " +
                  table + " > wrote.txt && cut -d, -f1-27 again.csv > read.txt"),
              0)
        << table << ": " << errors();
    const std::string wrote = readFile(dir_ / "wrote.txt");
    EXPECT_GT(std::count(wrote.begin(), wrote.end(), '\n'), 1) << table;
    EXPECT_EQ(readFile(dir_ / "read.txt"), wrote) << table;
  }
}

TEST_F(TablesReadBack, NoToleranceBandReachesBeyondSinglePrecision) {
  const std::string study = "tolerance --D 0.2 --R1 2 --L 100 --Lr 50 --G 1 --out t.csv ";
  for (const char* band : {"--R2 3e38 --tol-R2 3e38", "--R2 -3e38 --tol-R2 20%"}) {
    const hene::testing::Outcome run = hene::testing::runHeneInProcess(dir_, study + band);
    EXPECT_EQ(run.status, 2) << band;
    EXPECT_NE(run.err.find("hene tolerance: option --tol-R2: R2 = "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" reaches beyond single precision: no sample could be typed\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(hene::testing::listing(dir_), "");
  const hene::testing::Outcome run =
      hene::testing::runHeneInProcess(dir_, study + "--R2 3e38 --tol-R2 10% --samples 10");
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
