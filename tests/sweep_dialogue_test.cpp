// The sweep against the dialogue: every design of a set that reaches each way
// a calculation can end is run through the whole scripted dialogue (typing the
// same answers, ENTER at the result screens and 1 at the regime question) and
// through `hene sweep --designs`. The dialogue's design record must be the
// sweep's bit for bit, its last screen must say what the verdict says, and the
// table line must be the one the dialogue's values give.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/exit_statuses.h"
#include "batch/sweep_values.h"
#include "cli/sweep_command.h"
#include "design/design_run.h"
#include "design/result_csv.h"
#include "dialogue/program.h"
#include "electrics/electrical_parameters.h"
#include "stage/design_state.h"
#include "test_support.h"

namespace {

using namespace hene;

struct Design {
  const char* D;
  const char* R1;
  const char* R2;
  const char* L;
  const char* Lr;
  const char* G;
};

// Chosen so that each verdict appears at least once; several are on the edge
// of their neighbour's region.
const std::vector<Design> kDesigns = {
    // accepted, single-mode and multimode
    {"0.2", "5", "5", "150", "160", "1"},
    {"0.2", "5", "2", "150", "160", "2"},
    {"0.2", "5", "5", "50", "160", "2"},
    {"0.2", "1", "2", "150", "60", "50"},
    {"0.4", "20", "50", "78", "131.8", "0.5"},
    {"0.2", "1", "2", "50", "60", "2"},
    {"0.2", "5", "5", "150", "60", "1"},
    {"0.2", "1", "5", "50", "60", "1"},
    {"0.15", "2", "1000", "40", "45", "0.3"},
    {"0.1", "10", "10", "30", "35", "1.5"},
    {"0.6", "0.6", "1.2", "100", "150", "1"},
    {"0.3", "3", "4", "100", "110", "0"},
    // the discharge finds nothing
    {"-1", "1", "2", "50", "60", "1"},
    {"1e5", "1", "2", "50", "60", "1"},
    {"30", "1", "2", "50", "60", "1"},
    // resonator rejections
    {"0.2", "1", "2", "50", "160", "1"},
    {"0.2", "0.5", "0.5", "50", "150", "1"},
    {"0.2", "1", "2", "50", "-50", "1"},
    {"0.05", "-1", "0.3", "10", "20", "1"},
    {"0.05", "-1", "0.3", "50", "20", "1"},
    {"0.3", "100", "1000", "500", "600", "0"},
    {"0.05", "1", "0.3", "10", "20", "1"},
    {"0.3", "100", "10", "500", "600", "0"},
    {"0.05", "0.3", "1", "10", "20", "1"},
    {"0.3", "2", "1", "50", "100", "1"},
    {"0.5", "0.5", "1.02", "100", "150", "1"},
    {"0.5", "0.6", "1.18", "100", "150", "1"},
    {"0.2", "1.6", "0.905", "200.4", "250.5", "1"},
    // no generation in the resonator, and in the power stage
    {"0.05", "0.3", "0.3", "10", "20", "1"},
    {"1", "1000", "1000", "500", "600", "0"},
    {"0.5", "0.3", "0.3", "10", "20", "1"},
    {"0.2", "1", "2", "50", "60", "30"},
    // the power stage's own refusals
    {"0.2", "1", "2", "50", "60", "-300"},
    {"0.5", "10", "10", "500", "600", "0"},
    {"1", "10", "10", "500", "600", "0"},
    // power results of P 0: the dialogue goes on to its end
    {"0.1", "0.5", "0.5", "20", "25", "17.4"},
    // faults
    {"0", "1", "2", "50", "60", "1"},
    {"0.2", "0", "2", "50", "60", "1"},
    {"0.3", "10", "10", "500", "600", "0"},
};

// The rows of the last frame, one a line.
std::string lastFrame(const hene::testing::ConsoleRig& rig) {
  std::string text;
  for (const std::string& row : rig.lastFrame()) text += row + "\n";
  return text;
}

// The words the dialogue's last screen shows for each verdict but the accepted one.
const std::map<DesignVerdict, std::string_view> kLastWords = {
    {DesignVerdict::DiameterRefused, "При таком диаметре трубки оптимум разряда не находится"},
    {DesignVerdict::NoDischargeOptimum, "При таком диаметре трубки оптимум разряда не находится"},
    {DesignVerdict::Unstable, "Резонатор неустойчивый,измените R или Lr"},
    {DesignVerdict::ModeTooLarge, "Диаметр пучка больше диаметра трубки"},
    {DesignVerdict::RearBeamTooLarge, "Диаметр пучка на глухом зеркале больше диаметра трубки"},
    {DesignVerdict::OutputBeamTooLarge, "Диаметр пучка на выходном зеркале больше диаметра трубки"},
    {DesignVerdict::ConvexMirror, "Выпуклые зеркала (R < 0) программа не рассчитывает"},
    {DesignVerdict::StabilityLimit, "Резонатор на границе устойчивости"},
    {DesignVerdict::LossOutOfRange, "Дифракционные потери вне пределов от 0 до 100 %"},
    {DesignVerdict::NoGeneration, "Условие генерации не выполняется,измените исходные данные"},
    {DesignVerdict::NoGenerationAtAnyT2, "Генерация не возможна:усиление не компенсирует потери"},
    {DesignVerdict::NegativeLoss,
     "Сумма потерь резонатора получается отрицательной,такие потери невозможны."},
    {DesignVerdict::TooManyModes,
     "Над порогом больше 51 продольной моды:расчет мощности невозможен."},
    {DesignVerdict::Unsettled, "Интенсивности мод не устанавливаются:расчет мощности невозможен."},
    {DesignVerdict::Fault, "Ошибка"},
};

// Whether the dialogue runs to its final menu for the design.
bool runsThrough(const DesignResult& sweep) {
  return sweep.verdict == DesignVerdict::Accepted || sweep.verdict == DesignVerdict::NoPower;
}

// The keys of the dialogue up to the screen where the verdict stops it: the
// title, D, the discharge results, the four resonator inputs, the resonator
// results, G, 1 at the regime question, the power results and the final menu.
std::string keysFor(const Design& design, const DesignResult& sweep) {
  auto line = [](const char* text) { return std::string(text) + "\n"; };
  // A fault's row names the electrics: it may strike anywhere, and the keys go
  // on to the end; so they do for a design of no power, which the dialogue
  // takes through the electrics.
  const DesignStage stop =
      runsThrough(sweep) ? DesignStage::Electrics : verdictRow(sweep.verdict).stage;
  std::string keys = "\n" + line(design.D);
  if (stop == DesignStage::Discharge) return keys;
  keys += "\n" + line(design.R1) + line(design.R2) + line(design.L) + line(design.Lr);
  if (stop == DesignStage::Resonator) return keys;
  keys += "\n" + line(design.G);
  if (stop == DesignStage::Power) return keys;
  return keys + "1\n\n\n";
}

std::vector<std::uint32_t> bitsOf(const DesignState& state) {
  static_assert(sizeof(DesignState) % sizeof(float) == 0);
  std::vector<std::uint32_t> bits(sizeof(DesignState) / sizeof(float));
  std::memcpy(bits.data(), &state, sizeof(DesignState));
  return bits;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line + "\n");
  return result;
}

DesignInputs inputsOf(const Design& design) {
  DesignInputs inputs;
  const char* texts[] = {design.D, design.R1, design.R2, design.L, design.Lr, design.G};
  for (int input = 0; input < kInputCount; ++input)
    inputs[input] = typedValue(texts[input], "test");
  return inputs;
}

// Runs the dialogue on the design's typed answers and checks it against the
// sweep's result; returns the dialogue's record.
DesignState checkAgainstDialogue(const Design& design, const DesignResult& sweep) {
  hene::testing::ConsoleRig rig(keysFor(design, sweep));
  DesignState dialogue;
  std::optional<RunOutcome> outcome;  // none: the keys ran out at the rejection
  try {
    outcome = runProgram(rig.terminal, rig.printer, dialogue);
  } catch (const ScriptEnded&) {
  }

  const char* expectedOutcome = runsThrough(sweep)                      ? "finished"
                                : sweep.verdict == DesignVerdict::Fault ? "fault"
                                                                        : "script ended";
  EXPECT_STREQ(!outcome                           ? "script ended"
               : *outcome == RunOutcome::Finished ? "finished"
                                                  : "fault",
               expectedOutcome);
  const std::string last = lastFrame(rig);
  if (!runsThrough(sweep)) {
    EXPECT_NE(last.find(kLastWords.at(sweep.verdict)), std::string::npos) << last;
  }
  if (sweep.verdict == DesignVerdict::Fault) {
    std::smatch number;
    EXPECT_TRUE(std::regex_search(last, number, std::regex("Ошибка ([0-9]+)"))) << last;
    if (!number.empty()) {
      EXPECT_EQ(std::stoi(number[1]), sweep.fault);
    }
  }
  if (runsThrough(sweep)) {
    const std::string_view regime = isMultimode(sweep.state) ? "Режим многомодовый" : "Режим ТЕМоо";
    EXPECT_NE(rig.output.str().find("    " + std::string(regime) + "\n"), std::string::npos);
  }
  EXPECT_EQ(bitsOf(dialogue), bitsOf(sweep.state));
  return dialogue;
}

TEST(SweepAgainstDialogue, EveryDesignGivesTheDialoguesRecordScreenAndLine) {
  const hene::testing::ScratchDirectory scratch("sweep-designs");
  const std::filesystem::path file = scratch / "designs.csv";
  {
    std::ofstream designs(file);
    designs << "D,R1,R2,L,Lr,G\n";
    for (const Design& d : kDesigns) {
      designs << d.D << ',' << d.R1 << ',' << d.R2 << ',' << d.L << ',' << d.Lr << ',' << d.G
              << '\n';
    }
  }
  std::ostringstream table, messages;
  SweepOptions options;
  options.designsFile = file.string();
  options.jobs = 3;
  const int status = runSweepCommand(options, {table, messages, false});
  ASSERT_EQ(status, batch_status::done) << messages.str();
  const std::vector<std::string> rows = lines(table.str());
  ASSERT_EQ(rows.size(), kDesigns.size() + 1);
  EXPECT_EQ(rows[0], designCsvHeader(PowerModel::Dialogue));

  std::vector<bool> seen(kVerdicts.size());
  for (std::size_t i = 0; i < kDesigns.size(); ++i) {
    const Design& design = kDesigns[i];
    const DesignResult sweep = runDesign(inputsOf(design));
    seen[int(sweep.verdict)] = true;
    SCOPED_TRACE(std::string("design ") + design.D + "," + design.R1 + "," + design.R2 + "," +
                 design.L + "," + design.Lr + "," + design.G + ": " +
                 std::string(verdictName(sweep.verdict)));

    const DesignState dialogue = checkAgainstDialogue(design, sweep);

    // The line of the table is the one the dialogue's record gives.
    DesignResult fromDialogue = sweep;
    fromDialogue.state = dialogue;
    fromDialogue.Fk = sweep.reach.electrics ? cathodeArea(dialogue.Ir) : 0;
    std::string expectedRow;
    appendDesignCsvRow(expectedRow, fromDialogue);
    EXPECT_EQ(rows[i + 1], expectedRow);
  }
  for (const VerdictRow& row : kVerdicts) {
    // Only the converged or the physical model ends so: no dialogue to compare with.
    if ((row.converged || row.physical) && !row.power && !row.resonator &&
        row.verdict != DesignVerdict::NoDischargeOptimum)
      continue;
    EXPECT_TRUE(seen[std::size_t(row.verdict)]) << "no design for " << row.name;
  }
}

// A grid over every input, typed as the sweep's own decimal texts of its values.
TEST(SweepAgainstDialogue, AGridOfThousandsOfDesignsDesignByDesign) {
  const char* texts[kInputCount] = {"0.1,0.2:0.35:0.15", "0,0.5,2,1000", "0.3,1:5:2",
                                    "20:140:30",         "30:150:30",    "-200,1,20"};
  std::vector<SweepValues> axes;
  for (int input = 0; input < kInputCount; ++input)
    axes.push_back(SweepValues::parse(texts[input], "test"));
  std::vector<int> verdicts(kVerdicts.size());
  std::uint64_t index[kInputCount] = {};
  for (;;) {
    std::string typed[kInputCount];
    DesignInputs inputs;
    for (int input = 0; input < kInputCount; ++input) {
      typed[input] = axes[std::size_t(input)].textAt(index[input]);
      inputs[input] = axes[std::size_t(input)].at(index[input]);
    }
    const Design design{typed[0].c_str(), typed[1].c_str(), typed[2].c_str(),
                        typed[3].c_str(), typed[4].c_str(), typed[5].c_str()};
    const DesignResult sweep = runDesign(inputs);
    ++verdicts[int(sweep.verdict)];
    SCOPED_TRACE(typed[0] + "," + typed[1] + "," + typed[2] + "," + typed[3] + "," + typed[4] +
                 "," + typed[5] + ": " + std::string(verdictName(sweep.verdict)));
    checkAgainstDialogue(design, sweep);
    if (HasFailure()) return;  // one design's report is enough
    int input = kInputCount - 1;
    while (input >= 0 && ++index[input] == axes[std::size_t(input)].size()) index[input--] = 0;
    if (input < 0) break;
  }
  EXPECT_GT(verdicts[int(DesignVerdict::Accepted)], 100);
  EXPECT_GT(verdicts[int(DesignVerdict::Unstable)], 100);
  EXPECT_GT(verdicts[int(DesignVerdict::Fault)], 50);
}

}  // namespace
