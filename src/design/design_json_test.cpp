/*
 * Checks the JSON record against the result it was made from, the CSV row of the same result and
 * the table in doc/json.md. The first test runs each stop case under three model choices and looks
 * up every member by its CSV column name. The second pins the member order and the words for
 * chosen designs. The third parses the document's table and compares it with designValues(), so a
 * value added there without its row in the document fails here.
 */
#include "design/design_json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <set>

#include "design/design_test_support.h"
#include "design/design_values.h"
#include "design/result_csv.h"

namespace hene {
namespace {

using Json = nlohmann::ordered_json;

// Empty parts are kept, since positions matter to the callers: "a,,b" gives three parts and an
// empty line gives one empty part. Quotes mean nothing here, which suffices for the header; rows
// go through csvCells.
std::vector<std::string> split(std::string line, char separator) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = line.find(separator, from);
    parts.push_back(line.substr(from, at - from));
    // The last part has already been pushed: with at equal to npos the length at - from is still
    // huge, and substr cuts it at the end of the line.
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The cells of a CSV line, a quoted one unquoted (RFC 4180).
std::vector<std::string> csvCells(std::string line) {
  if (!line.empty() && line.back() == '\n') line.pop_back();
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Inside quotes a doubled quote stands for one quote and must be tested before the single one,
    // which would end the quoting. For example "a ""b"", c" reads as the one cell a "b", c.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// With the dialogue's power alone, with both and with all three models: every
// value the run writes is there, null where not reached, and each converged
// and physical figure too; the CSV line has every member of the object (the
// document's own program, version and schemaVersion aside) and each text the
// same.
TEST(DesignJson, EveryValueReadsBackBitForBitWithTheCsvDigitsAndItsUnit) {
  for (const PowerModel model : {PowerModel::Dialogue, PowerModel::Both, PowerModel::All}) {
    const std::vector<std::string> columns = split(designCsvHeader(model), ',');
    for (const auto& [inputs, verdict] : design_test::stopCases()) {
      const DesignResult result = runDesign(inputs, nullptr, model);
      // The expected verdict is the same for all three choices: where the dialogue's power stage
      // runs, the design's verdict stays the dialogue's, whatever the other models find.
      ASSERT_EQ(result.verdict, verdict);
      const std::string compact = designJsonText(result, false);
      // JSON Lines holds one object per line, so a newline inside the compact form would split the
      // record.
      ASSERT_EQ(compact.find('\n'), std::string::npos);
      const Json object = Json::parse(compact);
      EXPECT_EQ(Json::parse(designJsonText(result, true)), object);

      std::string row;
      appendDesignCsvRow(row, result);
      const std::vector<std::string> cells = csvCells(row);
      // Must hold before the loops below, which use a column's position in the header as an index
      // into the row's cells.
      ASSERT_EQ(cells.size(), columns.size());
      std::set<std::string> members;
      for (const auto& [key, member] : object.items()) {
        if (key == "inputs" || key == "values") {
          for (const auto& [name, unused] : member.items()) members.insert(name);
        } else if (key != "program" && key != "version" && key != "schemaVersion") {
          // Only strings and nulls are compared as cells here. A number or a boolean, such as
          // fault or buildable, is checked only for having a column.
          members.insert(key);
          const auto column = std::find(columns.begin(), columns.end(), key);
          ASSERT_NE(column, columns.end()) << key;
          const std::string cell = cells[std::size_t(column - columns.begin())];
          if (member.is_string()) {
            EXPECT_EQ(cell, member.get<std::string>()) << key;
          } else if (member.is_null()) {
            EXPECT_EQ(cell, "") << key;
          }
        }
      }
      // Equality of the sets works both ways: a member without a column fails, and so does a
      // column without a member.
      EXPECT_EQ(members, std::set<std::string>(columns.begin(), columns.end()));
      for (const DesignValue& value : designValues()) {
        const Json& group = object[value.given ? "inputs" : "values"];
        const std::string where = compact + "\n" + std::string(value.key);
        // A value of a model that was not asked for must be absent, not null; null is kept for
        // values the run could have reached.
        if (!writtenFor(value, model)) {
          EXPECT_FALSE(group.contains(std::string(value.key))) << where;
          continue;
        }
        const Json& member = group.at(std::string(value.key));
        ASSERT_EQ(member.is_null(), !value.reached(result)) << where;
        const auto column = std::find(columns.begin(), columns.end(), value.key);
        const std::string cell = column == columns.end() ? "" : cells[column - columns.begin()];
        if (member.is_null()) {
          EXPECT_EQ(cell, "") << where;
          continue;
        }
        ASSERT_EQ(member.size(), 2u) << where;
        EXPECT_EQ(member.at("unit"), value.unit) << where;
        const double number = member.at("value").get<double>();
        // The JSON number is the double nearest the short digits, for example 0.2, not the widened
        // float 0.20000000298. It is therefore narrowed before the comparison, and comparing bits
        // also tells 0 from -0, which == would not.
        if (value.singlePrecision) {
          const float stored = float(value.read(result)), back = float(number);
          EXPECT_EQ(std::bit_cast<std::uint32_t>(stored), std::bit_cast<std::uint32_t>(back))
              << where;
        } else {
          // A double needs no narrowing: the written digits must read back as exactly the stored
          // value.
          EXPECT_EQ(number, value.read(result)) << where;
        }
        if (column != columns.end()) {
          EXPECT_EQ(number, std::stod(cell)) << where;
        }
      }
    }
  }
}

TEST(DesignJson, TheMembersAndWhereAndWhyADesignStops) {
  // An accepted design of the dialogue's model alone has no member of the converged or physical
  // model, not even a null one.
  const Json accepted = designJson(design_test::run({0.2f, 2, 5, 40, 50, 1}));
  std::vector<std::string> members;
  for (const auto& item : accepted.items()) members.push_back(item.key());
  EXPECT_EQ(members, (std::vector<std::string>{"program", "version", "schemaVersion", "model",
                                               "inputs", "verdict", "stoppedAt", "reason", "regime",
                                               "fault", "buildable", "whyNotBuildable", "values"}));
  EXPECT_EQ(accepted["program"], "hene");
  EXPECT_EQ(accepted["version"], HENE_VERSION);
  EXPECT_EQ(accepted["schemaVersion"], 5);
  EXPECT_EQ(accepted["model"], "dialogue");
  EXPECT_EQ(accepted["buildable"], true);
  EXPECT_TRUE(accepted["whyNotBuildable"].is_null());
  EXPECT_EQ(accepted["verdict"], "accepted");
  EXPECT_EQ(accepted["regime"], "multimode");
  for (const char* none : {"stoppedAt", "reason", "fault"}) EXPECT_TRUE(accepted[none].is_null());

  // A rear mirror radius of 0 ends in an arithmetic fault in the resonator stage. The record
  // carries the fault's number, and the regime is null because no power was worked out.
  const Json fault = designJson(design_test::run({0.2f, 0, 1, 1, 1, 1}));
  EXPECT_EQ(fault["verdict"], "fault");
  EXPECT_EQ(fault["fault"], 11);
  EXPECT_EQ(fault["stoppedAt"], "resonator");
  EXPECT_TRUE(fault["regime"].is_null());
  // A stop in the power stage that is a verdict of its own, not an arithmetic fault: the reason is
  // filled and the fault stays null.
  const Json negative = designJson(design_test::run({0.2f, 2, 5, 40, 50, -200}));
  EXPECT_EQ(negative["stoppedAt"], "power");
  EXPECT_EQ(negative["reason"],
            "G = -200 % makes the cavity loss negative: the resonator would amplify without any "
            "output coupling");
  EXPECT_TRUE(negative["fault"].is_null());
  // The converged model's verdict, regime and fault after the dialogue's.
  const Json both = designJson(runDesign({0.2f, 2, 5, 40, 50, 1}, nullptr, PowerModel::Both));
  members.clear();
  for (const auto& item : both.items()) members.push_back(item.key());
  EXPECT_EQ(members, (std::vector<std::string>{"program", "version", "schemaVersion", "model",
                                               "inputs", "verdict", "stoppedAt", "reason", "regime",
                                               "fault", "verdictc", "regimec", "faultc",
                                               "buildable", "whyNotBuildable", "values"}));
  EXPECT_EQ(both["model"], "both");
  EXPECT_EQ(both["verdictc"], "accepted");
  EXPECT_TRUE(both["faultc"].is_null());
  const Json convergedNegative =
      designJson(runDesign({0.2f, 2, 5, 40, 50, -200}, nullptr, PowerModel::Converged));
  // With the converged model alone its verdict is also the design's, so both members read the
  // same. P is still a member, as null, although the dialogue's power stage did not run.
  EXPECT_EQ(convergedNegative["verdict"], "negative cavity loss");
  EXPECT_EQ(convergedNegative["verdictc"], "negative cavity loss");
  EXPECT_TRUE(convergedNegative["regimec"].is_null());
  EXPECT_TRUE(convergedNegative["values"]["Pc"].is_null());
  EXPECT_TRUE(convergedNegative["values"]["P"].is_null());
  // The tube of 60 cm exceeds the 50 cm between the mirrors. Under the dialogue's model this only
  // changes buildable and its reason; under the physical model below it is the verdict.
  const Json outside = designJson(design_test::run({0.2f, 2, 5, 60, 50, 1}));
  EXPECT_EQ(outside["buildable"], false);
  EXPECT_EQ(outside["whyNotBuildable"], "the tube is longer than the resonator");
  // The physical model's after the converged model's; alone, its verdict is
  // the design's, and a tube longer than the resonator is none.
  const Json all = designJson(runDesign({0.2f, 2, 5, 40, 50, 1}, nullptr, PowerModel::All));
  members.clear();
  for (const auto& item : all.items()) members.push_back(item.key());
  EXPECT_EQ(members,
            (std::vector<std::string>{"program", "version", "schemaVersion", "model", "inputs",
                                      "verdict", "stoppedAt", "reason", "regime", "fault",
                                      "verdictc", "regimec", "faultc", "verdicth", "regimeh",
                                      "faulth", "buildable", "whyNotBuildable", "values"}));
  EXPECT_EQ(all["verdicth"], "accepted");
  EXPECT_FALSE(all["values"]["Ph"].is_null());
  const Json noResonator =
      designJson(runDesign({0.2f, 2, 5, 60, 50, 1}, nullptr, PowerModel::Physical));
  EXPECT_EQ(noResonator["verdict"], "no physical resonator");
  EXPECT_EQ(noResonator["verdicth"], "no physical resonator");
  EXPECT_EQ(noResonator["stoppedAt"], "resonator");
  EXPECT_EQ(noResonator["reason"],
            "the tube is longer than the resonator (L = 60 cm > Lr = 50 cm): its ends cannot "
            "stand between the mirrors");
  EXPECT_TRUE(noResonator["values"]["Ph"].is_null());
}

// The schema document lists every value the program writes, in its order, with its unit.
TEST(DesignJson, TheDocumentedValuesAreTheWrittenOnes) {
  std::ifstream file(std::string(HENE_SOURCE_DIR) + "/doc/json.md");
  ASSERT_TRUE(file) << "doc/json.md";
  std::vector<std::string> documented, written;
  for (std::string line; std::getline(file, line);) {
    // A row of the values' table: | `key` | unit | stage | meaning |
    const std::vector<std::string> cells = split(line, '|');
    // Splitting such a row at the bars gives six parts, the first and last empty because the row
    // begins and ends with a bar. The key must stand in backticks with one space on each side.
    if (cells.size() != 6 || !cells[1].starts_with(" `") || !cells[1].ends_with("` ")) continue;
    const std::string stage = cells[3].substr(1, cells[3].size() - 2);
    // A stage is a single bare word, so a row of another four-column table whose third cell holds
    // a space or a backtick is passed over.
    if (stage.find_first_of(" `") != std::string::npos) continue;
    // Strips the space and backtick at each end: " `Pc` " has 6 characters, and the 2 from
    // position 2 are Pc. The unit and the stage lose one space at each end.
    documented.push_back(cells[1].substr(2, cells[1].size() - 4) + " " +
                         cells[2].substr(1, cells[2].size() - 2) + " " + stage);
  }
  for (const DesignValue& value : designValues()) {
    written.push_back(std::string(value.key) + " " + std::string(value.unit) + " " +
                      std::string(stageName(value.stage)));
  }
  // The lists are compared as sequences, so a row out of order or written twice fails as well as a
  // missing one.
  EXPECT_EQ(documented, written);
}

}  // namespace
}  // namespace hene
