/*
 * Checks readDesignsFile on whole CSV texts held in memory, comparing either the designs in the
 * table or the message of the InputError thrown. Tests of the format go through read, which leaves
 * the design limit, thread count and block size at their defaults. The last test goes through
 * outcome, which sets all three, and asks that the result not depend on threads or blocks. Line
 * numbers in the expected messages start at 1 with the header and count blank lines too.
 */
#include "batch/designs_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/input_error.h"
#include "base/parse_number.h"

namespace hene {
namespace {

// What a test asks of the program raises its faults at no place of the program.
constexpr hene::Place testPlace{0};

// The name given here opens the expected messages, so changing it means changing those texts as
// well.
DesignTable read(const std::string& text) {
  std::istringstream in(text);
  return readDesignsFile(in, "designs.csv");
}

TEST(DesignsFile, ColumnsInAnyOrderQuotedPaddedAndBlankLines) {
  // The CR of a CRLF line is trimmed as a blank, even after the closing quote of "D". The blank
  // lines add no rows, which leaves two designs.
  const DesignTable table = read(
      "G, Lr ,L,R2,R1,\"D\"\r\n"
      "\n"
      "1,160,150,5,5,0.2\r\n"
      "  2 ,\"60\",50,2,1,0.15\n"
      "\n");
  ASSERT_EQ(table.size(), 2u);
  const DesignInputs second = table.at(1);
  // 0.15 has no exact binary form, so the expected value comes from parseNumber; the whole numbers
  // below are exact as float literals.
  EXPECT_EQ(second.D, parseNumber("0.15", testPlace));
  EXPECT_EQ(second.R1, 1.0f);
  EXPECT_EQ(second.R2, 2.0f);
  EXPECT_EQ(second.L, 50.0f);
  EXPECT_EQ(second.Lr, 60.0f);
  EXPECT_EQ(second.G, 2.0f);
  EXPECT_EQ(table.at(0).D, parseNumber("0.2", testPlace));
  // The two rows differ in all six inputs, for instance D 0.2 and 0.15 or G 1 and 2, so every
  // index is expected.
  EXPECT_EQ(table.sweptInputs(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// RFC 4180: a quoted cell keeps its commas and reads "" as one quote.
TEST(DesignsFile, QuotedCellsHoldCommasAndQuotes) {
  // The note column is read past, but its cell must still count as one: split at the comma inside
  // the quotes, "a, b" would give the row 8 cells against 7 columns and the row would be refused.
  const DesignTable table = read(
      "D,note,R1,R2,L,Lr,G\n"
      "0.2,\"a, b\",1,2,50,60,1\n"
      "0.3, \"say \"\"hi\"\", then\" ,1,2,50,60,\"2\"\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.at(0).R1, 1.0f);
  EXPECT_EQ(table.at(1).G, 2.0f);
  for (const auto& [text, told] : {
           std::pair{"D,R1,R2,L,Lr,G\n0.2,\"1,2,50,60,1\n",
                     "designs.csv:2: a quote opens a cell and is not closed on its line"},
           std::pair{"D,R1,R2,L,Lr,G\n0.2,\"1\"x,2,50,60,1\n",
                     "designs.csv:2: 'x' follows the closing quote of a cell"},
           std::pair{"D,\"R1,R2,L,Lr,G\n",
                     "designs.csv:1: a quote opens a cell and is not closed on its line"},
       }) {
    try {
      read(text);
      ADD_FAILURE() << text;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), told);
    }
  }
}

// Cells with units, and the headers --header units writes (D[cm]): read as the
// same numbers typed in the inputs' own units.
TEST(DesignsFile, UnitsInCellsAndInTheHeader) {
  // The reference row, in the inputs' own units. Each text below must match it exactly: 2mm is D
  // 0.2 in cm, 200 under R1[cm] is 2 in m, and flat and inf both equal 1e20. In the last text
  // 500mm stands under Lr[mm]: a cell with its own unit does not get the column's added. P[mW] is
  // no input and is read past, unit and all.
  const DesignTable plain = read("D,R1,R2,L,Lr,G\n0.2,2,1e20,40,50,1\n");
  for (const char* text : {
           "D,R1,R2,L,Lr,G\n2mm,2m,flat,40cm,0.5m,1%\n",
           "D[cm],R1[m],R2[m],L[cm],Lr[cm],G[%],P[mW]\n0.2,2,1e20,40,50,1,3\n",
           "# a comment before the header\nD[mm],R1[cm],R2,L[m],Lr[mm],G\n2,200,inf,0.4,500mm,1\n",
       }) {
    const DesignTable table = read(text);
    ASSERT_EQ(table.size(), 1u) << text;
    for (int input = 0; input < kInputCount; ++input)
      EXPECT_EQ(table.at(0)[input], plain.at(0)[input]) << text << input;
  }
  for (const auto& [text, told] : {
           std::pair{"D[kg],R1,R2,L,Lr,G\n",
                     "designs.csv:1: column D in 'kg': D takes um, µm, mm, cm or m"},
           std::pair{
               "D,R1,R2,L,Lr,G\n2in,2,5,40,50,1\n",
               "designs.csv:2, column D: unknown unit 'in' in '2in': D takes um, µm, mm, cm or m "
               "(a bare number is in cm)"},
           std::pair{"D,R1,R2,L,Lr,G[%]\n0.2,2,5,40,50,1mm\n",
                     "designs.csv:2, column G: unknown unit 'mm'"},
       }) {
    try {
      read(text);
      ADD_FAILURE() << text;
    } catch (const InputError& error) {
      EXPECT_NE(std::string(error.what()).find(told), std::string::npos) << error.what();
    }
  }
}

TEST(DesignsFile, OtherColumnsAreReadPast) {
  // Unknown columns are accepted because all six inputs are present. Their cells are never parsed,
  // so text such as "no power" and the empty fault cell do no harm; they only have to bring the
  // row to the header's 16 cells.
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
  // In the second case both LR and P are unknown and Lr is missing: the first unknown name is
  // told, as the likely misspelling. With no unknown name, as in the third, the missing column is
  // told instead. The literals are broken after \xff and \xbf because a hex escape takes in every
  // hex digit that follows it.
  const Case cases[] = {
      {"", "no header"},
      {"D,R1,R2,L,LR,G,P\n", "designs.csv:1: unknown column 'LR'"},
      {"D,R1,R2,L,Lr\n", "no column G"},
      {"D,R1,R2,L,Lr,G,D\n", "column D given twice"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,60\n", "designs.csv:2: 5 cells"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,60,1\n0.2,1,2,5O,60,1\n",
       "designs.csv:3, column L: unknown unit 'O' in '5O'"},
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,,1\n", "column Lr"},
      // A bad cell is shown escaped and cut, whatever bytes it holds.
      {"D,R1,R2,L,Lr,G\n0.2,1,2,50,\x1b[2J6\x01\xff"
       "0123456789012345678901234567890123456789,1\n",
       "column Lr: '\\x1b[2J6\\x01\\xff012345678901234567890123456789012'... is not a number"},
      // A byte-order mark opens only the file, not a later line.
      {"D,R1,R2,L,Lr,G\n\xef\xbb\xbf"
       "0.2,1,2,50,60,1\n",
       "designs.csv:2, column D: '\\ufeff0.2'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const InputError& error) {
      // Only a part of the message is looked for, so the wording around it may change without
      // breaking the case.
      EXPECT_NE(std::string(error.what()).find(c.told), std::string::npos) << error.what();
    }
  }
}

TEST(DesignsFile, ASpreadsheetsByteOrderMarkIsAccepted) {
  // The mark is a literal of its own because the D after it is a hex digit and would be read into
  // the escape.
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
  // One blank past the bound. The length is checked before the line is tested for being blank, so
  // even a line of nothing but spaces is refused.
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

// What a reading gives: the designs, or the mistake told.
std::string outcome(const std::string& text, std::size_t maxDesigns, unsigned jobs,
                    std::size_t blockBytes) {
  std::istringstream in(text);
  try {
    const DesignTable table = readDesignsFile(in, "designs.csv", maxDesigns, jobs, blockBytes);
    std::string rows = std::to_string(table.size()) + " designs:";
    // G carries each row's own number in the test below, so listing it shows pieces joined in the
    // wrong order as well as lost rows.
    for (std::uint64_t i = 0; i < table.size(); ++i)
      rows += " " + std::to_string(int(table.at(i).G));
    return rows;
  } catch (const InputError& error) {
    return error.what();
  }
}

TEST(DesignsFile, ManyThreadsAndSmallBlocksTellTheFirstMistakeOfTheFile) {
  // Over 64 kB, so that the smallest blocks cut it, with blank lines between.
  std::string rows;
  for (int i = 1; i <= 4000; ++i) {
    rows += "0.2,1,2,50,60," + std::to_string(i) + (i % 7 == 0 ? "\n \n" : "\n");
  }
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = rows;
    // The comma and newline in `from` tie the match to a whole G cell, so ",3000\n" finds that row
    // alone.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string header = "D,R1,R2,L,Lr,G\n";
  const std::string longLine(kMaxDesignsLine + 1, '1');
  // Several cases hold two faults, or a fault right at the limit. With design 3000 malformed, a
  // limit of 2999 is told as too many designs, since 2999 good rows already fill it, while a limit
  // of 3000 leaves room and the cell count is told.
  struct Case {
    std::string text;
    std::size_t maxDesigns;
    std::string told;  // the mistake, when it is one
  };
  // Line 3429 holds design 3000.
  const std::vector<Case> cases = {
      {header + rows, kMaxDesignsInFile, ""},
      {header + replaced(",3000\n", ",x\n"), kMaxDesignsInFile,
       "designs.csv:3429, column G: 'x' is not a number"},
      {header + replaced(",3000\n", ",x\n") + "0.2,1,2\n", kMaxDesignsInFile,
       "designs.csv:3429, column G: 'x' is not a number"},
      {header + replaced(",3500\n", ",1\n" + longLine + "\n"), kMaxDesignsInFile,
       "designs.csv:4001: the line is longer than 65536 bytes"},
      {header + replaced(",3000\n", ",1,2\n"), 2999,
       "designs.csv:3429: more than 2999 designs in one file"},
      {header + replaced(",3000\n", ",1,2\n"), 3000, "designs.csv:3429: 7 cells, the header has 6"},
      {header + replaced(",3000\n", ",1,2\n"), 1500,
       "designs.csv:1716: more than 1500 designs in one file"},
      {header + replaced(",3001\n", ",1\n" + longLine + "\n"), 3000,
       "designs.csv:3430: more than 3000 designs in one file"},
      {header + rows + longLine, kMaxDesignsInFile,
       "designs.csv:4573: the line is longer than 65536 bytes"},
      {header + rows + "0.2,1,2,50,60,7", 4000,
       "designs.csv:4573: more than 4000 designs in one file"},
  };
  for (const Case& c : cases) {
    // One thread and one large block give the reference result, which the two readings below must
    // repeat word for word.
    const std::string one = outcome(c.text, c.maxDesigns, 1, kDesignsBlockBytes);
    if (c.told.empty()) {
      EXPECT_TRUE(one.starts_with("4000 designs: 1 2 3 ")) << one.substr(0, 80);
    } else {
      EXPECT_EQ(one, c.told);
    }
    // The smallest block the reader accepts: the rows, about 76,000 bytes, then take two blocks,
    // and a line cut at the boundary is carried over to the second.
    EXPECT_EQ(outcome(c.text, c.maxDesigns, 3, kMaxDesignsLine + 1), one);
    // Here the unchanged rows fit in one block and are cut into eight pieces, so line numbers must
    // carry on from piece to piece.
    EXPECT_EQ(outcome(c.text, c.maxDesigns, 8, 100'000), one);
  }
}

}  // namespace
}  // namespace hene
