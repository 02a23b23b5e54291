/*
 * Turns one row of a study's option table into the option its kind calls for. The kind decides
 * which of the row's pointers is used, and that one must be set, as it is read without a check.
 */
#include "cli/study_options_cli.h"

#include <CLI/CLI.hpp>

#include "cli/command_line.h"
#include "cli/model_option.h"

namespace hene {

void addBoundOption(CLI::App& command, const BoundOption& bound) {
  switch (bound.kind) {
    case OptionKind::Text:
      addTextOption(command, bound.option, bound.valueName, bound.help, *bound.text);
      return;
    case OptionKind::Flag:
      command.add_flag(bound.option, *bound.flag, bound.help);
      return;
    case OptionKind::Tolerances:
      // One option for each input, its name put behind the common prefix: "--tol-" and D give
      // --tol-D, kept at D's index.
      for (int input = 0; input < kInputCount; ++input) {
        const std::string name(kInputNames[std::size_t(input)]);
        addTextOption(command, bound.option + name, bound.valueName,
                      "tolerance of " + name + bound.help, (*bound.tolerances)[std::size_t(input)]);
      }
      return;
    case OptionKind::StudyModel:
      addStudyModelOption(command, *bound.text);
      return;
    case OptionKind::Header:
      addHeaderOption(command, *bound.flag);
      return;
  }
}

}  // namespace hene
