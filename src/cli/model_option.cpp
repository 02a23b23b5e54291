/*
 * Builds the --model option in two forms from the table kPowerModels, which supplies the names and
 * meanings in the help. addModelOption turns the name into a PowerModel during the parse, while
 * addStudyModelOption only keeps the text for the study to read.
 */
#include "cli/model_option.h"

#include <CLI/CLI.hpp>

#include "base/input_error.h"
#include "cli/command_line.h"
#include "optimize/power_figures.h"

namespace hene {

namespace {

struct ModelChoices {
  std::string names, description;
};

// The models' names and what each is, from their table; the default marked.
ModelChoices modelChoices(PowerModel byDefault, bool combinedAllowed) {
  ModelChoices choices;
  choices.description =
      "the model of the output power (default " + std::string(powerModelName(byDefault)) + "):";
  for (const PowerModelRow& row : kPowerModels) {
    // Both and All stand for several models at once, which a study that ranks by one cannot use,
    // so its list leaves them out.
    const bool combined = row.model == PowerModel::Both || row.model == PowerModel::All;
    if (combined && !combinedAllowed) continue;
    choices.names += (choices.names.empty() ? "" : "|") + std::string(row.name);
    choices.description += "\n" + std::string(row.name) + ": " + std::string(row.meaning);
  }
  return choices;
}

}  // namespace

void addModelOption(CLI::App& command, PowerModel& model) {
  // model is read here for the default named in the help, so it must hold that default before this
  // call.
  const ModelChoices choices = modelChoices(model, true);
  addTextOption(command, "--model", choices.names, choices.description,
                [&model, names = choices.names](const std::string& text) -> std::string {
                  // An unknown name is refused with the list of names and leaves model unchanged.
                  const std::optional<PowerModel> named = powerModelNamed(text);
                  if (!named) return quotedInput(text) + " is no model: " + names;
                  model = *named;
                  return {};
                });
}

void addStudyModelOption(CLI::App& command, std::optional<std::string>& text) {
  const ModelChoices choices = modelChoices(kStudyModel, false);
  addTextOption(command, "--model", choices.names, choices.description, text);
}

}  // namespace hene
