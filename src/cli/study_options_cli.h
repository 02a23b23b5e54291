#pragma once
// A study's table of options (batch/study_option.h) on its command line.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "batch/design_list.h"
#include "batch/study_option.h"

namespace CLI {
class App;
}  // namespace CLI

namespace hene {

// One row, its members found in the options.
struct BoundOption {
  OptionKind kind;
  std::string option, valueName, help;
  std::optional<std::string>* text = nullptr;
  bool* flag = nullptr;
  std::array<std::optional<std::string>, kInputCount>* tolerances = nullptr;
};
void addBoundOption(CLI::App& command, const BoundOption& bound);

// Adds every row of `table` to `command`, each into its member of `options`.
template <typename Options>
void addStudyOptions(CLI::App& command, std::span<const StudyOption<Options>> table,
                     Options& options) {
  for (const StudyOption<Options>& row : table) {
    BoundOption bound{row.kind, std::string(row.option), std::string(row.valueName),
                      std::string(row.help)};
    if (row.text) bound.text = &(options.*row.text);
    if (row.flag) bound.flag = &(options.*row.flag);
    if (row.kind == OptionKind::Tolerances) bound.tolerances = &options.tolerances;
    addBoundOption(command, bound);
  }
}

}  // namespace hene
