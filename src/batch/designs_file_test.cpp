#include "batch/designs_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/input_error.h"
#include "base/parse_number.h"

namespace hene {
namespace {

// What a test asks of the program raises its faults at no place of the program.
constexpr hene::Place testPlace{0};

DesignTable read(const std::string& text) {
  std::istringstream in(text);
  return readDesignsFile(in, "designs.csv");
}

TEST(DesignsFile, ColumnsInAnyOrderQuotedPaddedAndBlankLines) {
  const DesignTable table = read(
      "G, Lr ,L,R2,R1,\"D\"\r\n"
      "\n"
      "1,160,150,5,5,0.2\r\n"
      "  2 ,\"60\",50,2,1,0.15\n"
      "\n");
  ASSERT_EQ(table.size(), 2u);
  const DesignInputs second = table.at(1);
  EXPECT_EQ(second.D, parseNumber("0.15", testPlace));
  EXPECT_EQ(second.R1, 1.0f);
  EXPECT_EQ(second.R2, 2.0f);
  EXPECT_EQ(second.L, 50.0f);
  EXPECT_EQ(second.Lr, 60.0f);
  EXPECT_EQ(second.G, 2.0f);
  EXPECT_EQ(table.at(0).D, parseNumber("0.2", testPlace));
  EXPECT_EQ(table.sweptInputs(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DesignsFile, OtherColumnsAreReadPast) {
  const DesignTable table = read(
      "D,R1,R2,L,Lr,G,p,verdict,regime,P,fault,buildable,evaluation,evaluations,sample,seed\n"
      "0.2,5,5,150,160,1,2.1,no power,single-mode,0,,false (a reason),7,9,3,1\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(0).Lr, 160.0f);
  EXPECT_EQ(table.at(0).G, 1.0f);
}

TEST(DesignsFile, MistakesNameTheLineAndTheColumn) {
  struct Case {
    const char* text;
    const char* told;
  };
  const Case cases[] = {
      {"", "no header"},
      {"D,R1,R2,L,LR,G,P\n", "designs.csv:1: unknown column 'LR'"},
      {"D,R1,R2,L,Lr\n", "no column G"},
      {"D,R1,R2,L,Lr,G,D\n", "column D given twice"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,60\n", "designs.csv:2: 5 cells"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,60,1\n0.2,1,2,5O,60,1\n", "designs.csv:3, column L: '5O'"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,,1\n", "column Lr"},
      // A bad cell is shown escaped and cut, whatever bytes it holds.
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,\x1b[2J6\x01\xff"
       "0123456789012345678901234567890123456789,1\n",
       "column Lr: '\\x1b[2J6\\x01\\xff012345678901234567890123456789012'... is not a number"},
      // A byte-order mark opens only the file, not a later line.
      {"D,R1,R2,L,Lr,G\n\xef\xbb\xbf"
       "0.2,1,2,50,60,1\n",
       "designs.csv:2, column D: '\\xef\\xbb\\xbf0.2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
    }
  }
}

TEST(DesignsFile, ASpreadsheetsByteOrderMarkIsAccepted) {
  const DesignTable table = read(
      "\xef\xbb\xbf"
      "D,R1,R2,L,Lr,G\r\n0.2,1,2,50,60,1\r\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at(0).G, 1.0f);
}

// Memory stays bounded: an endless line is refused at its bound, and a file of
// more designs than the limit at the first one too many.
TEST(DesignsFile, LinesAndDesignsAreBounded) {
  std::string longLine = "D,R1,R2,L,Lr,G\n0.2,1,2,50,60,1\n";
  longLine.append(kMaxDesignsLine + 1, ' ');
  try {
    read(longLine);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& error) {
    EXPECT_STREQ(error.what(), "designs.csv:3: the line is longer than 65536 bytes");
  }
  longLine.pop_back();  // exactly at the bound: a blank line
  EXPECT_EQ(read(longLine).size(), 1u);

  std::istringstream three("D,R1,R2,L,Lr,G\n0.2,1,2,50,60,1\n\n0.2,1,2,50,60,2\n0.2,1,2,50,60,3\n");
  try {
    readDesignsFile(three, "designs.csv", 2);
    ADD_FAILURE() << "accepted";
  } catch (const InputError& error) {
    EXPECT_STREQ(error.what(), "designs.csv:5: more than 2 designs in one file");
  }
}

}  // namespace
}  // namespace hene
