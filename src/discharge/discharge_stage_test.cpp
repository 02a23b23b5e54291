#include "discharge/discharge_stage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/fault.h"
#include "discharge/discharge_texts.h"
#include "frame/design_state.h"
#include "platform/memory_printer_port.h"
#include "platform/scripted_terminal.h"

namespace hene {
namespace {

namespace text = discharge_text;

// The stage on a scripted terminal; every wait for a line leaves a frame.
struct StageRun {
  explicit StageRun(std::string typed) : keys(std::move(typed)) {}

  NavigationState run() { return dischargeStage(console, state); }

  // Rows of every frame written so far, trailing blanks removed.
  std::vector<std::vector<std::string>> frameRows() const {
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(frames.str());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("=== screen", 0) == 0) {
        result.emplace_back();
      } else if (!result.empty()) {
        result.back().push_back(line);
      }
    }
    return result;
  }

  std::istringstream keys;
  std::ostringstream frames;
  ScriptedTerminal terminal{keys, frames};
  MemoryPrinterPort printer;
  Console console{terminal, printer};
  DesignState state;
};

// A row with the given texts starting in the given columns.
std::string row(std::initializer_list<std::pair<int, std::string_view>> pieces) {
  std::u32string cells;
  for (const auto& [column, piece] : pieces) {
    cells.resize(column - 1, U' ');
    cells += decodeUtf8(piece);
  }
  return encodeUtf8(cells);
}

TEST(DischargeStage, ShowsTheOptimumForATwoMillimetreBore) {
  StageRun stage("0.2\n\n");
  EXPECT_EQ(stage.run(), NavigationState::ResonatorInput);
  EXPECT_EQ(stage.state.D, 0.2f);
  EXPECT_NEAR(stage.state.p, 1.5, 1e-4);
  EXPECT_EQ(stage.state.delta, 0.16f);
  EXPECT_NEAR(stage.state.Ir, 15.4, 1e-4);
  EXPECT_NEAR(stage.state.Kmax, 0.00186, 0.000005);

  const Screen& screen = stage.console.screen();
  const std::vector<std::string> expected = {
      row({{8, text::firstTitleLine}}),
      row({{2, text::secondTitleLine}}),
      "",
      "",
      row({{5, text::diameterPrompt}, {47, "0.2"}}),
      "",
      row({{2, text::passLine}}),
      row({{20, text::resultsHeading}}),
      "",
      row({{12, text::pressureLabel}, {49, " 1.50"}}),
      row({{12, text::neonLabel}, {49, " 0.16"}}),
      row({{12, text::currentLabel}, {49, "15.40"}}),
      "",
      row({{2, text::gainLabel}, {51, "0.00186"}}),
      row({{2, text::closingRule}}),
      "",
      row({{5, text::resonatorPrompt}}),
      "",
  };
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) {
    // Trailing blanks are not kept in a row's text.
    std::string want = expected[r - 1];
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(screen.rowText(r), want) << "row " << r;
  }
}

TEST(DischargeStage, SecondPassForgetsTheFirst) {
  StageRun fresh("0.35\n\n");
  fresh.run();
  StageRun again("0.35\n\n");
  again.state.p = 7;
  again.state.delta = 0.9f;
  again.state.Ir = 99;
  again.state.Kmax = 1;
  again.state.diffLoss = 0.3f;
  again.state.misLoss = 0.2f;
  again.run();
  EXPECT_EQ(again.state.p, fresh.state.p);
  EXPECT_EQ(again.state.delta, fresh.state.delta);
  EXPECT_EQ(again.state.Ir, fresh.state.Ir);
  EXPECT_EQ(again.state.Kmax, fresh.state.Kmax);
  EXPECT_EQ(again.state.diffLoss, 0.0f);
  EXPECT_EQ(again.state.misLoss, 0.0f);
  EXPECT_EQ(again.console.screen().rowText(14), fresh.console.screen().rowText(14));
}

TEST(DischargeStage, EmptyDiameterIsADivisionByZero) {
  StageRun stage("\n");
  try {
    stage.run();
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number, 11);
  }
  // The search never began.
  EXPECT_EQ(stage.console.screen().rowText(7), "");
}

// A diameter no tube has: a message below the prompt, ENTER, and D is asked
// again on a fresh entry screen.
class DischargeStageRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P(DischargeStageRefusal, AsksForTheDiameterAgain) {
  StageRun stage(std::string(GetParam()) + "\n\n0.2\n\n");
  EXPECT_EQ(stage.run(), NavigationState::ResonatorInput);
  EXPECT_EQ(stage.state.D, 0.2f);
  EXPECT_NEAR(stage.state.Kmax, 0.00186, 0.000005);

  const auto frames = stage.frameRows();
  ASSERT_EQ(frames.size(), 4u);  // D, the message, D again, the results
  const std::vector<std::string>& message = frames[1];
  EXPECT_EQ(message[4], row({{5, text::diameterPrompt}, {47, GetParam()}}));
  EXPECT_EQ(message[7], "") << "no results";
  EXPECT_EQ(message[8], row({{5, text::noOptimum}}));
  EXPECT_EQ(message[9], row({{5, text::diameterRange}}));
  EXPECT_EQ(message[11], row({{5, text::continuePrompt}}));
  for (int r = 12; r < static_cast<int>(message.size()); ++r) EXPECT_EQ(message[r], "");
  EXPECT_EQ(frames[2], frames[0]);
}

INSTANTIATE_TEST_SUITE_P(Diameters, DischargeStageRefusal,
                         ::testing::Values("-1", "-0.2", "0.001", "0.005", "30", "100", "1E30"));

TEST(DischargeStage, MessageIsInCodePage866) {
  for (std::string_view message : {text::noOptimum, text::diameterRange, text::continuePrompt}) {
    for (char32_t character : decodeUtf8(message)) {
      EXPECT_TRUE(toCp866(character).has_value()) << message;
    }
  }
}

}  // namespace
}  // namespace hene
