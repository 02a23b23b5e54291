#include "resonator/resonator_stage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp866.h"
#include "console/fault.h"
#include "frame/change_inputs_menu.h"
#include "frame/design_state.h"
#include "platform/memory_printer_port.h"
#include "platform/scripted_terminal.h"
#include "resonator/loss_tables.h"
#include "resonator/resonator_texts.h"

namespace hene {
namespace {

using namespace resonator_text;

using Frame = std::vector<std::string>;  // rows 1..24 at [0..23], trailing blanks removed

// A row as the screen shows it: texts placed at their columns.
class RowBuilder {
 public:
  RowBuilder& at(int column, std::string_view text) {
    std::u32string chars = decodeUtf8(text);
    if (cells_.size() < column - 1 + chars.size()) cells_.resize(column - 1 + chars.size(), U' ');
    for (std::size_t i = 0; i < chars.size(); ++i) cells_[column - 1 + i] = chars[i];
    return *this;
  }
  operator std::string() const { return encodeUtf8(cells_); }

 private:
  std::u32string cells_;
};

RowBuilder at(int column, std::string_view text) { return RowBuilder().at(column, text); }

class ResonatorStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadLossTables(tables_);
    state_.D = 0.15f;
    state_.Kmax = 0.001f;
  }

  NavigationState run(const std::string& keys) {
    keys_.clear();
    keys_.str(keys);
    return resonatorStage(console_, state_, tables_);
  }

  // Every frame written while a line was awaited.
  std::vector<Frame> frames() const {
    std::vector<Frame> all;
    std::istringstream in(frames_.str());
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("=== screen ", 0) == 0) {
        all.emplace_back();
      } else if (!all.empty()) {
        all.back().push_back(line);
      }
    }
    return all;
  }

  LossTables tables_;
  DesignState state_;
  std::istringstream keys_;
  std::ostringstream frames_;
  ScriptedTerminal terminal_{keys_, frames_};
  MemoryPrinterPort printer_;
  Console console_{terminal_, printer_};
};

const std::string kFirstExample = "1\n1000\n30\n35\n";

TEST_F(ResonatorStageTest, InputScreenAsksTheFourValues) {
  EXPECT_EQ(run(kFirstExample + "\n"), NavigationState::Power);
  const std::vector<Frame> shown = frames();
  ASSERT_EQ(shown.size(), 5u);
  const Frame& input = shown[3];  // waiting for Lr
  EXPECT_EQ(input[4], std::string(at(27, inputTitle)));
  EXPECT_EQ(input[6], std::string(at(24, inputHeading)));
  EXPECT_EQ(input[7], std::string(at(7, inputSeries)));
  EXPECT_EQ(input[8], std::string(at(15, inputFlatHint)));
  EXPECT_EQ(input[11], std::string(at(5, promptR1).at(40, "1")));
  EXPECT_EQ(input[12], std::string(at(5, promptR2).at(40, "1000")));
  EXPECT_EQ(input[13], std::string(at(5, promptL).at(40, "30")));
  EXPECT_EQ(input[14], std::string(at(5, promptLr)));
  EXPECT_EQ(state_.R1, 1.0f);
  EXPECT_EQ(state_.R2, 1000.0f);
  EXPECT_EQ(state_.L, 30.0f);
  EXPECT_EQ(state_.Lr, 35.0f);
}

TEST_F(ResonatorStageTest, ResultScreenShowsBothModes) {
  state_.theta = 99;  // whatever an earlier pass left
  EXPECT_EQ(run(kFirstExample + "1\n"), NavigationState::ResonatorInput);
  const Frame result = frames().back();
  const Frame expected = {"",
                          at(15, resultsTitle),
                          "",
                          at(20, tem00Heading),
                          "",
                          at(5, beamDiameter).at(51, "0.062"),
                          at(5, divergence).at(51, "0.65"),
                          at(5, fillRatio).at(51, "19.86"),
                          at(5, diffractionLoss).at(51, " 0.02"),
                          at(5, misalignmentLoss).at(51, " 0.02"),
                          "",
                          at(20, tem01Heading),
                          "",
                          at(5, beamDiameter).at(51, "0.093"),  // 1.5 Dp, narrower than the bore
                          at(5, divergence).at(51, "0.97"),
                          at(5, diffractionLoss).at(51, "  0.18"),
                          at(5, misalignmentLoss).at(51, " 0.14"),
                          "",
                          "",
                          at(5, changeResonator),
                          "",
                          at(5, goToPower),
                          "",
                          ""};
  EXPECT_EQ(result, expected);
  // loss01 is computed between the halves: diffLoss and misLoss end as TEM01's.
  EXPECT_NEAR(state_.loss00, 5.95e-4, 3e-6);
  EXPECT_NEAR(state_.loss01, 5.01e-3, 3e-5);
  EXPECT_NEAR(state_.diffLoss, 1.81e-3, 1e-5);
  EXPECT_NEAR(state_.misLoss, 1.39e-3, 1e-5);
  EXPECT_NEAR(state_.theta, 0.649, 1e-3);
}

TEST_F(ResonatorStageTest, Tem01DiameterIsCappedByTheBore) {
  state_.D = 0.08f;    // Dp = 0.0756, 1.5 Dp wider than the bore
  state_.Kmax = 0.1f;  // the narrow bore loses much
  EXPECT_EQ(run("2\n2\n40\n45\n7\n"), NavigationState::Power);
  EXPECT_EQ(frames().back()[13], std::string(at(5, beamDiameter).at(51, "0.080")));
}

struct RejectionCase {
  const char* what;
  float D;
  const char* keys;
  std::string_view reason, remedy;  // remedy empty: "Нажмите ENTER" on row 18
};

TEST_F(ResonatorStageTest, RejectionsExplainAndAskAgain) {
  const RejectionCase cases[] = {
      {"unstable", 0.2f, "0.2\n0.2\n40\n45\n", unstable, ""},
      {"mean mode too wide", 0.07f, "2\n2\n40\n45\n", modeTooLarge, changeMirrorsOrLength},
      {"no waist", 0.2f, "0.5\n1\n40\n50\n", rearBeamTooLarge, changeMirrorsOrLength},
      {"rear spot", 0.07f, "1\n1000\n30\n35\n", rearBeamTooLarge, changeMirrorsOrLength},
      {"output spot", 0.07f, "1000\n1\n30\n35\n", outputBeamTooLarge, changeMirrorsOrLength},
      {"convex mirror", 0.2f, "-2\n1\n40\n50\n", convexMirror, usePositiveRadii},
      {"blend beyond the tables", 0.3f, "0.5\n1\n130\n140\n", lossOutOfRange,
       changeMirrorsOrLength},
  };
  for (const RejectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    frames_.str("");
    state_.D = c.D;
    // The rejection, ENTER, then a short resonator that fits every bore here,
    // and 1 at the results.
    EXPECT_EQ(run(std::string(c.keys) + "\n" + "1\n1\n4\n5\n1\n"), NavigationState::ResonatorInput);
    const std::vector<Frame> shown = frames();
    ASSERT_EQ(shown.size(), 10u);
    const Frame& rejection = shown[4];
    EXPECT_EQ(rejection[15], "");
    EXPECT_EQ(rejection[16], std::string(at(5, c.reason)));
    if (c.remedy.empty()) {
      EXPECT_EQ(rejection[17], std::string(at(5, pressEnter)));
      EXPECT_EQ(rejection[18], "");
    } else {
      EXPECT_EQ(rejection[17], std::string(at(5, c.remedy)));
      EXPECT_EQ(rejection[18], std::string(at(5, pressEnter)));
    }
    // A fresh, empty input screen follows.
    EXPECT_EQ(shown[5][11], std::string(at(5, promptR1)));
    EXPECT_EQ(shown[5][16], "");
    EXPECT_EQ(shown[5][17], "");
  }
}

TEST_F(ResonatorStageTest, NewRejectionTextsFitTheScreenAndCodePage) {
  for (std::string_view text : {convexMirror, usePositiveRadii, lossOutOfRange}) {
    const std::u32string chars = decodeUtf8(text);
    EXPECT_LE(chars.size(), 76u) << text;  // written from column 5
    for (char32_t c : chars) EXPECT_TRUE(toCp866(c).has_value()) << text;
  }
}

// The stage writes the failure below the inputs and returns; the navigation
// loop then runs the change-inputs menu from the cursor.
TEST_F(ResonatorStageTest, FailedGenerationConditionLeavesTheMenuBelowTheInputs) {
  state_.Kmax = 0;
  state_.theta = 99;
  EXPECT_EQ(run(kFirstExample), NavigationState::ChangeInputs);
  EXPECT_EQ(state_.theta, 99.0f);  // no divergence without generation
  EXPECT_NEAR(state_.loss00, 5.95e-4, 3e-6);
  keys_.clear();
  keys_.str("2\n");
  EXPECT_EQ(changeInputsMenu(console_), NavigationState::ResonatorInput);
  const Frame menu = frames().back();
  EXPECT_EQ(menu[14], std::string(at(5, promptLr).at(40, "35")));
  EXPECT_EQ(menu[15], std::string(noGeneration));
  EXPECT_EQ(menu[16], "Для изменения D введите 1");
  EXPECT_EQ(menu[17], "Для изменения R1,R2,L введите 2");
  EXPECT_EQ(menu[18], "?");
}

TEST_F(ResonatorStageTest, ZeroMirrorRadiusIsFault11) {
  try {
    run("0\n1\n30\n35\n");
    ADD_FAILURE();
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number, 11);
  }
}

}  // namespace
}  // namespace hene
