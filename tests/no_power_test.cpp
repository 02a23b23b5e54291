// A design whose power results give no power (P = 0 mW, here with parasitic
// losses that leave the gain only just above them) does not lase: design and
// sweep write its figures under a verdict of its own, the optimiser on the
// dialogue's model finds no feasible design, and a tolerance study on it
// counts none of its samples as lasing.

#include <gtest/gtest.h>

#include <string>

#include "cli/command_test_support.h"
#include "test_support.h"

namespace {

using hene::testing::runHeneInProcess;

const std::string design = "--D 0.1 --R1 0.5 --R2 0.5 --L 20 --Lr 25";

TEST(NoPower, IsAVerdictOfItsOwnWithEveryFigure) {
  const auto text = runHeneInProcess("design " + design + " --G 17.4");
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out.rfind("Design D = 0.1 cm, R1 = 0.5 m, R2 = 0.5 m, L = 20 cm, Lr = 25 cm, "
                           "G = 17.4 %: no power\n",
                           0),
            0u)
      << text.out;
  EXPECT_NE(text.out.find("\nPower: no power\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("            P             0             mW     output power\n"),
            std::string::npos);
  EXPECT_NE(text.out.find("  why       the power stage gives P = 0 mW: a design of no output"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\nElectrics\n  computed  Utr           1707.5"), std::string::npos)
      << text.out;

  const auto json = runHeneInProcess("design --format json " + design + " --G 17.4");
  EXPECT_NE(json.out.find("\"verdict\": \"no power\",\n  \"stoppedAt\": \"power\",\n"),
            std::string::npos)
      << json.out;
  const auto table = runHeneInProcess("sweep " + design + " --G 17.4");
  EXPECT_NE(table.out.find(",0.00046601606,0.0075524505,single-mode,0,0.0065033124,1,1707.5258,"
                           "12.294185,0,23.999999364217125,,true,"),
            std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find(",0.0052999975,no power,0.5,0.5,"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(",1,dialogue,power,the power stage gives P = 0 mW: a design of no "
                           "output power does not lase; smaller parasitic losses G or another "
                           "resonator may do,\n"),
            std::string::npos)
      << table.out;
}

TEST(NoPower, IsNoFeasibleDesignAndNoLasingSample) {
  for (const char* box : {"17.35:17.55", "1e18:1e20"}) {
    const auto found =
        runHeneInProcess("optimize " + design + " --G " + box + " --max-evals 60 --model dialogue");
    EXPECT_EQ(found.status, 4) << box << ": " << found.err;
    EXPECT_NE(found.err.find("hene optimize: no design in the box is feasible; the nearest (no "
                             "power) was found"),
              std::string::npos)
        << found.err;
  }
  const auto study = runHeneInProcess("tolerance " + design +
                                      " --G 17.4 --tol-G 0.05 --samples 100 --model dialogue");
  EXPECT_EQ(study.status, 0) << study.err;
  EXPECT_NE(study.out.find("  lasing:                0 of 100"), std::string::npos) << study.out;
}

}  // namespace
