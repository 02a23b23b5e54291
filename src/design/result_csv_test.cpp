/*
 * Runs real designs and checks their CSV lines: that numbers survive a round trip through text,
 * that unreached stages leave empty cells, and that added columns leave the existing ones
 * untouched. The expected lines are spelled out, so a changed column order or number format shows
 * up here.
 */
#include "design/result_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <sstream>

#include "design/design_run.h"

namespace hene {
namespace {

// Splits a line that must end in a newline, which is cut off first.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> result;
  std::string cell;
  std::istringstream in(line.substr(0, line.size() - 1));
  while (std::getline(in, cell, ',')) result.push_back(cell);
  // getline yields nothing after a final comma, so the empty last cell is added by hand; without
  // it the row would be one cell shorter than the header.
  if (!line.empty() && line[line.size() - 2] == ',') result.push_back("");
  return result;
}

DesignResult run(float D, float R1, float R2, float L, float Lr, float G) {
  return runDesign({D, R1, R2, L, Lr, G});
}

TEST(ResultCsv, EveryStoredValueReadsBackAsTheSameFloat) {
  const DesignResult result = run(0.2f, 5, 5, 150, 160, 1);
  // An accepted design has gone through the stages, so the cells compared below are filled.
  ASSERT_EQ(result.verdict, DesignVerdict::Accepted);
  std::string line;
  appendCsvRow(line, result);
  const std::vector<std::string> row = cells(line), names = cells(csvHeader());
  ASSERT_EQ(row.size(), names.size());
  const DesignState& s = result.state;
  const std::vector<std::pair<std::string, float>> stored = {
      {"D", s.D},           {"p", s.p},         {"delta", s.delta},
      {"Ir", s.Ir},         {"Kmax", s.Kmax},   {"g2", s.g2},
      {"Dp", s.Dp},         {"theta", s.theta}, {"loss00", s.loss00},
      {"loss01", s.loss01}, {"P", s.P},         {"T2", s.T2},
      {"N", s.N},           {"Utr", s.Utr},     {"efficiency", s.efficiency}};
  for (const auto& [name, value] : stored) {
    const std::size_t column =
        std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
    // A name missing from the header gives a column equal to the row's size and stops here, before
    // the row is indexed.
    ASSERT_LT(column, row.size()) << name;
    float back = 0;
    std::from_chars(row[column].data(), row[column].data() + row[column].size(), back);
    // Exact equality is intended: the text must give back the very same float, not a near one.
    EXPECT_EQ(back, value) << name << " = " << row[column];
  }
  // Column 18, counted from 0, is the regime.
  EXPECT_EQ(row[18], "single-mode");
  EXPECT_EQ(row.back(), "");
}

TEST(ResultCsv, TheCellsOfStagesNotReachedAreEmpty) {
  struct Case {
    DesignResult result;
    const char* expected;
  };
  // Three early ends: an unstable resonator filled through g2, a fault at D = 0 with its number 11
  // in the last cell, and a refused negative diameter that leaves just inputs and verdict.
  const Case cases[] = {
      {run(0.2f, 1, 2, 50, 160, 1),
       "0.2,1,2,50,160,1,1.5000002,0.16,15.4,0.0018626562,unstable,-0.6,0.2,,,,,,,,,,,,,,\n"},
      {run(0, 1, 2, 50, 60, 1), "0,1,2,50,60,1,,,,,fault,,,,,,,,,,,,,,,,11\n"},
      {run(-1, 1, 2, 50, 60, 1), "-1,1,2,50,60,1,,,,,diameter refused,,,,,,,,,,,,,,,,\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    appendCsvRow(line, c.result);
    EXPECT_EQ(line, c.expected);
  }
}

TEST(ResultCsv, TheBuildableColumnComesAfterTodaysColumnsAndSaysWhyNot) {
  // The tube sticks out of its resonator: computed all the same, not buildable.
  const DesignResult outside = run(0.2f, 5, 5, 170, 160, 1);
  const DesignResult inside = run(0.2f, 5, 5, 150, 160, 1);
  EXPECT_EQ(buildableCsvHeader(),
            "D,R1,R2,L,Lr,G,p,delta,Ir,Kmax,verdict,g1,g2,fresnelNumber,Dp,theta,loss00,loss01,"
            "regime,P,T2,N,Utr,Pn,efficiency,Fk,fault,buildable\n");
  for (const auto& [result, cell] :
       {std::pair{outside, ",false (the tube is longer than the resonator)\n"},
        std::pair{inside, ",true\n"}}) {
    std::string today, row;
    appendCsvRow(today, result);
    appendBuildableCsvRow(row, result);
    // Without its newline the plain row must be an exact prefix of the extended one.
    today.pop_back();
    EXPECT_EQ(row, today + cell);
  }
  // Being unbuildable does not alter the verdict.
  EXPECT_EQ(outside.verdict, DesignVerdict::Accepted);
}

// The extra columns sample and seed have no unit and must come through unchanged.
TEST(ResultCsv, TheHeaderWithUnitsNamesTheSameColumns) {
  EXPECT_EQ(withUnits(csvHeaderWith(",sample,seed")),
            "D[cm],R1[m],R2[m],L[cm],Lr[cm],G[%],p[mm Hg],delta,Ir[mA],Kmax[1/cm],verdict,g1,g2,"
            "fresnelNumber,Dp[cm],theta[mrad],loss00,loss01,regime,P[mW],T2,N,Utr[V],Pn[W],"
            "efficiency,Fk[cm^2],fault,sample,seed\n");
}

}  // namespace
}  // namespace hene
