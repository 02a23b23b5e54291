#include "electrics/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "discharge/discharge_search.h"
#include "electrics/electrical_parameters.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace hene {
namespace {

using TestConsole = testing::ConsoleRig;
using testing::faultOf;

// The design record after the discharge search for a bore diameter.
DesignState withOptimum(float D) {
  PassObserver quiet;
  const SearchResult found = searchDischarge(D, startPoint(D), SearchSteps{}, quiet);
  DesignState s;
  s.D = D;
  s.p = found.point.p;
  s.delta = found.point.delta;
  s.Ir = found.point.Ir;
  s.Kmax = found.Kmax;
  return s;
}

// Call this after D, p, delta, Ir, L and P are set, as all six feed the formulas. A later change
// to one of them does not update the stored results.
void withElectrics(DesignState& s) {
  const ElectricalParameters e = computeElectricalParameters(s.D, s.p, s.delta, s.Ir, s.L, s.P);
  s.Utr = e.Utr;
  s.Pn = e.Pn;
  s.efficiency = e.efficiency;
}

// A design like the typical run: 1.5 mm bore, 1 m and 1000 m mirrors, 30 cm
// tube in a 35 cm resonator, multimode.
DesignState typicalDesign() {
  DesignState s = withOptimum(0.15f);
  s.R1 = 1;
  s.R2 = 1000;
  s.L = 30;
  s.Lr = 35;
  s.Dp = 0.065f;
  s.theta = 0.65f;
  s.P = 15.135f;
  s.T2 = 0.03675f;
  s.N = 3;
  s.modeFactor = 1.5f;
  withElectrics(s);
  return s;
}

std::string printed(const DesignState& s) {
  TestConsole t;
  printReport(t.console, s);
  return t.printer.bytes;
}

// The report's lines without their line ends, the line of blanks first.
std::vector<std::string> lines(const std::string& bytes) {
  // Relies on each line, the last one included, ending in CR LF; the step of 2 passes over that
  // pair.
  std::vector<std::string> result;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    result.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return result;
}

// What follows the label of report line n (1 = the heading).
std::string valueOn(const std::string& bytes, int n) {
  const std::string text = lines(bytes).at(n);
  // Keeps the blanks around the number, so expected values are written like " 1.5 ". A line
  // without '=' comes back whole, because npos + 1 is 0.
  return text.substr(text.rfind('=') + 1);
}

std::string golden(const char* name) {
  return testing::readFile(std::string(HENE_GOLDEN_DIR) + "/" + name);
}

TEST(Report, MultimodeReportMatchesTheReferenceBytes) {
  const std::string expected = golden("typical-report.prn");
  EXPECT_EQ(printed(typicalDesign()), expected);
}

TEST(Report, SingleModeReportMatchesTheReferenceBytes) {
  // The single-mode counterpart: a mode factor of 1 selects the other regime block, with the beam
  // diameter ahead of the divergence.
  const std::string expected = golden("case-0004.prn");
  DesignState s = withOptimum(0.4f);
  s.R1 = 20;
  s.R2 = 50;
  s.L = 78;
  s.Lr = 131.8f;
  s.Dp = 0.185f;
  s.theta = 0.215f;
  s.P = 4.715f;
  s.T2 = 0.01525f;
  s.N = 7;
  s.modeFactor = 1;
  withElectrics(s);
  EXPECT_EQ(printed(s), expected);
}

TEST(Report, LayoutAroundTheLines) {
  TestConsole t;
  // Text placed on the screen beforehand must be gone afterwards, which shows that printing also
  // clears the screen.
  t.console.showAt({5, 5}, "left over");
  printReport(t.console, typicalDesign());
  const std::vector<std::string> all = lines(t.printer.bytes);
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all[0], std::string(41, ' '));
  EXPECT_EQ(t.printer.bytes.substr(t.printer.bytes.size() - 2), "\r\n");
  EXPECT_EQ(t.row(5), "");
  // The four rules close the heading, the discharge values, the resonator inputs and the beam
  // block.
  for (int n : {2, 9, 13, 20}) EXPECT_EQ(all[n], "    " + std::string(56, '-')) << n;
}

TEST(Report, DischargeValuesAreCutNotRounded) {
  // Each expected text is the stored float cut, then printed in plain format: an Ir just below
  // 15.4 gives 15.3, and a Kmax cut to 0.0018 appears as 1.8E-003.
  const struct {
    float D;
    const char* d;
    const char* p;
    const char* delta;
    const char* Ir;
    const char* Kmax;
  } cases[] = {
      {0.2f, " .2 ", " 1.5 ", " .15 ", " 15.3 ", " 1.8E-003 "},
      {0.1f, " .1 ", " 2.6 ", " .15 ", " 7.1 ", " 5.2E-003 "},
      {1.0f, " 1 ", " .3 ", " .15 ", " 68 ", " 1E-004 "},
  };
  for (const auto& c : cases) {
    DesignState s = withOptimum(c.D);
    const std::string bytes = printed(s);
    EXPECT_EQ(valueOn(bytes, 3), c.d) << c.D;
    EXPECT_EQ(valueOn(bytes, 5), c.p) << c.D;
    EXPECT_EQ(valueOn(bytes, 6), c.delta) << c.D;
    EXPECT_EQ(valueOn(bytes, 7), c.Ir) << c.D;
    EXPECT_EQ(valueOn(bytes, 8), c.Kmax) << c.D;
  }
}

TEST(Report, LengthsCutAndResonatorInputsAsStored) {
  DesignState s = typicalDesign();
  // Utr and Pn still belong to the 30 cm tube after this change; only the length and mirror lines
  // are checked.
  s.L = 25.3f;
  s.Lr = 30.3f;
  s.R1 = 0.5f;
  std::string bytes = printed(s);
  EXPECT_EQ(valueOn(bytes, 4), " 25.2 ");
  EXPECT_EQ(valueOn(bytes, 10), " .5 ");
  // Lr is not cut, so the float nearest 30.3 shows its full widened digits, while L just above
  // loses all but one decimal.
  EXPECT_EQ(valueOn(bytes, 12), " 30.29999923706055 ");
  s.L = 30;
  s.Lr = 35;
  bytes = printed(s);
  EXPECT_EQ(valueOn(bytes, 4), " 30 ");
  EXPECT_EQ(valueOn(bytes, 12), " 35 ");
}

TEST(Report, CathodeAreaIsCutOnPaper) {
  DesignState s = withOptimum(0.1f);  // Ir just below 7.2
  EXPECT_EQ(valueOn(printed(s), 24), " 23.9 ");
}

TEST(Report, RegimeBlockFollowsTheModeFactor) {
  DesignState s = typicalDesign();
  s.theta = 0.65f;
  s.Dp = 0.125f;
  const std::string multi = printed(s);
  s.modeFactor = 1.0f;
  const std::string single = printed(s);
  // This literal becomes the next float above 1.5, the closest value that must still print as
  // single mode.
  s.modeFactor = 1.5000001f;  // only exactly 1.5 is multimode
  const std::string nearly = printed(s);

  EXPECT_EQ(nearly, single);
  EXPECT_NE(lines(multi)[14], lines(single)[14]);
  // Multimode: 1.5 x theta first, then the beam diameter; single: the reverse.
  EXPECT_EQ(valueOn(multi, 15), " .97 ");
  // 0.125 is exact in binary, so the cut alone turns it into .12. 0.65f is stored just below 0.65,
  // which makes the single-mode divergence .64.
  EXPECT_EQ(valueOn(multi, 16), " .12 ");
  EXPECT_EQ(valueOn(single, 15), " .12 ");
  EXPECT_EQ(valueOn(single, 16), " .64 ");
  // Five more blanks before the unit in the multimode divergence label.
  EXPECT_EQ(lines(multi)[15].size(), lines(single)[16].size() + 5);
  // The two divergence labels agree up to here; their difference lies in the blanks further right.
  EXPECT_EQ(lines(multi)[15].substr(0, 30), lines(single)[16].substr(0, 30));
}

TEST(Report, SmallValuesAndZero) {
  DesignState s = typicalDesign();
  s.T2 = 0.00009f;  // cut to nothing
  s.N = 0;
  const std::string bytes = printed(s);
  EXPECT_EQ(valueOn(bytes, 18), " 0 ");
  EXPECT_EQ(valueOn(bytes, 19), " 0 ");
  // The efficiency is 0.076 percent after the cut to three decimals, which the plain format writes
  // with an exponent.
  EXPECT_EQ(valueOn(bytes, 23), " 7.6E-002 ");
}

TEST(Report, PrinterOutOfPaperEndsAfterWhatWasSent) {
  TestConsole t;
  // The line of blanks takes 43 bytes with its line end, so the failure comes when the report is
  // already under way. The bytes accepted before it must remain.
  t.printer.failAfter = 100;
  t.printer.failStatus = printer_status::outOfPaper | printer_status::timeOut;
  EXPECT_EQ(faultOf([&] { printReport(t.console, typicalDesign()); }), 27);
  EXPECT_EQ(t.printer.bytes.size(), 100u);
}

}  // namespace
}  // namespace hene
