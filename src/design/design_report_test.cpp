/*
 * Runs whole designs from six inputs each and compares the English text made from the results with
 * expected wording, numbers and column positions. One test pins the complete text of a stopped
 * design; the others look for chosen pieces, which leaves the rest of the text free to change.
 * Number styles are tried on one shared result, so only the formatting differs between them. A
 * table of inputs then drives the design into its various stops, checking both the sentence from
 * stopReason and its place in the report.
 */
#include "design/design_report.h"

#include <gtest/gtest.h>

#include "design/design_test_support.h"

namespace hene {
namespace {

using design_test::run;

// With Lr = 120 cm, g1 = 1 - 120/100 = -0.2 and g2 = 1 - 120/500 = 0.76, so their product is
// negative and the resonator stage stops. The discharge stage has finished by then, which is why
// its computed values are still listed.
TEST(DesignReport, AStoppedDesignTellsItsStagesAndWhy) {
  // Comparing the whole text also fixes what is left out: the resonator lists no computed value
  // beyond g1 and g2, and G appears in the title alone.
  EXPECT_EQ(designReport(run({0.2f, 1, 5, 100, 120, 1})),
            "Design D = 0.2 cm, R1 = 1 m, R2 = 5 m, L = 100 cm, Lr = 120 cm, G = 1 %: unstable\n"
            "\n"
            "Discharge\n"
            "  given     D             0.2           cm     bore diameter\n"
            "  computed  p             1.5           mm Hg  gas pressure of maximum gain\n"
            "            delta         0.16                 neon fraction of the mixture\n"
            "            Ir            15.4          mA     discharge current\n"
            "            Kmax          0.0018627     1/cm   maximum small-signal gain\n"
            "\n"
            "Resonator: unstable\n"
            "  given     R1            1             m      rear mirror radius\n"
            "            R2            5             m      output mirror radius\n"
            "            L             100           cm     discharge tube length\n"
            "            Lr            120           cm     resonator length\n"
            "  computed  g1            -0.2                 rear mirror g-parameter\n"
            "            g2            0.76                 output mirror g-parameter\n"
            "  why       the resonator is unstable: g1·g2 = -0.152 (g1 = -0.2, g2 = 0.76)\n"
            "            lies outside 0 ≤ g1·g2 < 1; change R1, R2 or Lr.\n"
            "\n"
            "Power: not reached\n"
            "\n"
            "Electrics: not reached\n");
}

TEST(DesignReport, AnAcceptedDesignShowsTheRegimeAndEveryStage) {
  const std::string text = designReport(run({0.2f, 2, 5, 40, 50, 1}));
  // Each piece ends in a newline, so stray text after a label fails the match. The first starts at
  // the colon because the title before it repeats the inputs.
  for (const char* line :
       {": accepted\n", "\nResonator: accepted\n", "\nPower: multimode (TEM00 with TEM01)\n",
        "\nElectrics\n", "  given     G             1             %      parasitic losses\n",
        "  computed  modeFactor    1.5                  1 TEM00, 1.5 TEM00 with TEM01\n",
        "            P             19.897        mW     output power\n",
        "            T2            2.9694        %      output mirror transmission\n",
        "            N             5                    number of longitudinal modes\n",
        "            w0sq          0.0015662     cm^2   TEM00 waist radius squared\n",
        "            w0            395.76        µm     TEM00 waist radius\n",
        "            zR            78.062        cm     Rayleigh range of the waist\n",
        "            DpRear        0.08781       cm     beam diameter at rear mirror\n",
        "            wRear         439.05        µm     beam radius at rear mirror\n",
        "            wOut          400.8         µm     beam radius at output mirror\n",
        "            efficiency    0.076364      %      output power over pump power\n",
        "            Fk            51.333        cm^2   cathode area\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  EXPECT_EQ(text.find("why"), std::string::npos);
  EXPECT_EQ(text.find("not reached"), std::string::npos);
  // A narrow bore of 0.05 cm reaches the other regime heading of an accepted power stage.
  EXPECT_NE(designReport(run({0.05f, 0.2f, 0.3f, 10, 10, 1}))
                .find("\nPower: TEM00 (one transverse mode)\n"),
            std::string::npos);
}

TEST(DesignReport, DigitsAsAskedAndExactlyTheStoredOnesInOneColumn) {
  const DesignResult result = run({0.2f, 2, 5, 40, 50, 1});
  const std::string three = designReport(result, {3, false});
  EXPECT_NE(three.find("            P             19.9          mW     output power\n"),
            std::string::npos)
      << three;
  // Exact: the stored shortest digits, fractions as stored, the widest value
  // (the cathode area, a double) setting the column for every line.
  const std::string exact = designReport(result, {5, true});
  // The exact flag overrides digits = 5: P keeps eight digits, and T2 reads 0.029693693 without a
  // unit where the default style writes 2.9694 %.
  for (const char* line : {
           "            P             19.896914          mW     output power\n",
           "            T2            0.029693693               output mirror transmission\n",
           "            Fk            51.33333206176758  cm^2   cathode area\n",
       }) {
    EXPECT_NE(exact.find(line), std::string::npos) << line << exact;
  }
  // One digit: whole numbers as such, the model's constant as it is; 17: the
  // widest value still sets one column.
  const std::string one = designReport(result, {1, false});
  // At one digit 19.896914 rounds to 2·10^1 and must read 20, not an exponent form; modeFactor
  // stays 1.5 although rounding would make it 2.
  for (const char* line : {
           "  computed  modeFactor    1.5                  1 TEM00, 1.5 TEM00 with TEM01\n",
           "            P             20            mW     output power\n",
           "  computed  Utr           2000          V      tube voltage\n",
       }) {
    EXPECT_NE(one.find(line), std::string::npos) << line << one;
  }
  const std::string seventeen = designReport(result, {17, false});
  // Leading zeros do not count as digits, so Kmax takes 21 characters, and the single character of
  // R1 is padded to the same unit column.
  for (const char* line : {
           "            Kmax          0.0018626562086865306 1/cm   maximum small-signal gain\n",
           "  given     R1            2                     m      rear mirror radius\n",
       }) {
    EXPECT_NE(seventeen.find(line), std::string::npos) << line << seventeen;
  }
}

TEST(DesignReport, EveryStopIsExplainedAtItsStage) {
  struct Case {
    // In the order D, R1, R2, L, Lr, G: the mirror radii in m, the other lengths in cm, G in %.
    DesignInputs inputs;
    const char* heading;  // the stage where it stops, with the verdict
    // The opening of the sentence; some rows end just before a computed number, which is then left
    // unchecked.
    const char* reason;
  };
  // Small changes of input select the stop. Lr = 250.5 cm equals R1 + R2 = 160 + 90.5 cm, which
  // makes g1·g2 = 1 in exact arithmetic, the stability limit. R1 = 0.5 m with Lr = 50 cm makes g1
  // exactly 0, reported under the rear beam's heading but with a reason of its own. D = -1 fails
  // the range check, while D = 0 ends as a division fault.
  const Case cases[] = {
      {{-1, 1, 1, 1, 1, 1},
       "Discharge: diameter refused",
       "no discharge search is tried for a bore diameter of D = -1 cm: it must lie between "
       "0.0001 and 10000 cm"},
      {{0.2f, 0.2f, 0.2f, 40, 45, 1},
       "Resonator: unstable",
       "the resonator is unstable: g1·g2 = 1.5625 (g1 = -1.25, g2 = -1.25) lies outside 0 ≤ "
       "g1·g2 < 1; change R1, R2 or Lr"},
      {{0.03f, 0.2f, 0.3f, 10, 40, 1},
       "Resonator: mode too large",
       "the TEM00 beam is wider than the bore: its mean cross-section in the tube is fillRatio "
       "= "},
      {{0.03f, 0.2f, 0.3f, 10, 10, 1},
       "Resonator: rear beam too large",
       "the beam at the rear mirror is wider than the bore: DpRear = "},
      {{0.2f, 0.5f, 1, 40, 50, 1},
       "Resonator: rear beam too large",
       "a mirror with g exactly 0 (g1 = 0) leaves the beam no waist"},
      {{0.04f, 1000, 0.3f, 10, 10, 1},
       "Resonator: output beam too large",
       "the beam at the output mirror is wider than the bore: Dp = 0.041257795 cm > D = 0.04 "
       "cm"},
      {{0.2f, -1, 1, 40, 45, 1}, "Resonator: convex mirror", "a convex mirror (R1 = -1 m)"},
      {{0.2f, 1.6f, 0.905f, 200.4f, 250.5f, 1},
       "Resonator: stability limit",
       "the resonator lies at the edge of stability: g1·g2 = "},
      {{0.04f, 0.2f, 1, 10, 10, 1},
       "Resonator: no generation",
       "no generation: the round-trip gain 2·Kmax·L = 0.29116485 does not exceed the TEM00 "
       "round-trip loss loss00 = 0.38745117"},
      {{0.04f, 0.2f, 0.3f, 10, 10, 1},
       "Power: no generation at any T2",
       "no generation at any output mirror transmission: the gain does not cover the cavity "
       "loss with G = 1 %"},
      {{0.2f, 2, 5, 40, 50, -200},
       "Power: negative cavity loss",
       "G = -200 % makes the cavity loss negative"},
      {{0, 1, 1, 1, 1, 1},
       "Discharge: fault",
       "arithmetic fault 11 (division by zero) in the discharge stage"},
      {{0.2f, 0, 1, 1, 1, 1},
       "Resonator: fault",
       "arithmetic fault 11 (division by zero) in the resonator stage"},
  };
  for (const Case& c : cases) {
    const DesignResult result = run(c.inputs);
    const std::string reason = stopReason(result);
    // A sentence shorter than the expected opening fails too, since substr then returns all of it.
    EXPECT_EQ(reason.substr(0, std::string(c.reason).size()), c.reason);
    const std::string text = designReport(result);
    // The newlines on both sides make the heading match as a whole line.
    const std::size_t heading = text.find(std::string("\n") + c.heading + "\n");
    // The next search starts from this position, so a missing heading ends the test here.
    ASSERT_NE(heading, std::string::npos) << c.heading << "\n" << text;
    // The reason follows under the heading; the later stages are not reached.
    const std::size_t why = text.find("\n  why       ", heading);
    EXPECT_NE(why, std::string::npos) << text;
    // The two searches agree only if no "not reached" stands before the why line.
    EXPECT_EQ(text.find("not reached"), text.find("not reached", why)) << text;
    EXPECT_NE(text.find("\nElectrics: not reached\n"), std::string::npos) << text;
  }
}

TEST(DesignReport, ATubeLongerThanItsResonatorIsComputedAndSaidNotBuildable) {
  // Mirrors and Lr are those of the accepted design, so g1·g2 = 0.75 · 0.9 = 0.675 is still
  // stable; only L grows, from 40 to 60 cm.
  const std::string outside = designReport(run({0.2f, 2, 5, 60, 50, 1}));
  EXPECT_NE(outside.find("\nPower: multimode (TEM00 with TEM01)\n"), std::string::npos) << outside;
  // The note must be the very end of the report, set off by a blank line.
  EXPECT_TRUE(
      outside.ends_with("\n\nNot buildable: the tube is longer than the resonator (L = 60 "
                        "cm > Lr = 50 cm);\n               computed all the same, as the "
                        "dialogue does.\n"))
      << outside;
  EXPECT_EQ(designReport(run({0.2f, 2, 5, 40, 50, 1})).find("buildable"), std::string::npos);
}

}  // namespace
}  // namespace hene
