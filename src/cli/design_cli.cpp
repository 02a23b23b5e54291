/*
 * Turns the words after hene design into a DesignOptions and a closure that runs them.
 * addDesignCommand ties every option to one shared DesignOptions, which CLI11 fills while it
 * parses; a text option that needs checking gets a function whose non-empty answer is the refusal.
 * The design itself does not run during the parse: the callback only puts the closure in chosen,
 * for the caller to run afterwards. A check here sees one option at a time, so options that
 * exclude each other are left to runDesignCommand.
 */
#include "cli/design_cli.h"

#include <CLI/CLI.hpp>

#include <memory>

#include "base/input_error.h"
#include "batch/option_values.h"
#include "cli/command_line.h"
#include "cli/design_command.h"
#include "cli/input_cli.h"
#include "cli/model_option.h"

namespace hene {

namespace {

// The sweep's help of each input, and for a mirror radius what the dialogue
// tells at its prompt: a radius above 500 m is a flat mirror.
std::string inputHelpOfDesign(int input) {
  if (input == Input::R1 || input == Input::R2) {
    return inputHelp(input) + " (above 500, or flat: a flat mirror)";
  }
  return inputHelp(input);
}

// Follows the convention of addTextOption's take: an empty string means accepted, anything else is
// the message shown. The match is exact, so "CSV" is refused, and a refused text leaves format as
// it was.
std::string formatFrom(const std::string& text, DesignFormat& format) {
  if (text == "text") {
    format = DesignFormat::Text;
  } else if (text == "csv") {
    format = DesignFormat::Csv;
  } else if (text == "json") {
    format = DesignFormat::Json;
  } else {
    return quotedInput(text) + " is no format: text, csv or json";
  }
  return {};
}

}  // namespace

void addDesignCommand(CLI::App& program, CommandRun& chosen) {
  // Shared, because the options outlive this function: CLI11 writes into them during the parse and
  // the closure in chosen reads them after it. A local object would be gone by then.
  auto options = std::make_shared<DesignOptions>();
  CLI::App* design = program.add_subcommand(
      "design", "Runs one design without the dialogue and tells what was given and computed.");
  setHelpLayout(
      *design, designSynopsis(),
      "Each input is one number in the units of its prompt, read as a typed answer. The\n"
      "design is answered as after the results: ENTER at the result screens, 1 at the\n"
      "regime question, so it gives the values the dialogue stores and the sweep's line.\n"
      "\n"
      "text: the given and computed values with their units, stage by stage (discharge,\n"
      "resonator with its verdict, power with the regime, electrics), and why the design\n"
      "stops where it does; computed values in 5 significant digits (--digits, --exact),\n"
      "fractions such as T2 in %, the waist and the beam at the mirrors in µm; with the\n"
      "physical model a block after each stage (Resonator, physical: both modes' losses,\n"
      "the mode area, the eigenmode's radius at each tube end against the bore). csv: the\n"
      "sweep's header and line. json: one object with the program and schema version,\n"
      "every value as {\"value\": ..., \"unit\": ...} (null where the design stopped\n"
      "before it), the verdict, the stage and reason of a stop, the regime and the fault\n"
      "(doc/json.md). CSV and JSON keep every value exact, fractions as fractions.\n"
      "\n"
      "--plot draws the design sheet: the beam in the resonator (with the physical\n"
      "model the eigenmode's radius at the stops beside it), the stability diagram, the\n"
      "coupling scan (with the converged model's P(T2)) and the gain line with its\n"
      "modes, the inputs and main results as a caption; a design that stops early draws\n"
      "what it has.\n"
      "\n"
      "Exit status: 0 the design ran (whatever its verdict), 1 the output could not be\n"
      "written, 2 bad input (nothing is run), 3 the sheet could not be drawn (the design\n"
      "is written), 5 this help could not be written, 6 an internal failure.\n"
      "\n"
      "Examples:\n"
      "  hene design --D 0.2 --R1 2 --R2 5 --L 40 --Lr 50 --G 1\n"
      "  hene design --D 2mm --R1 2m --R2 5m --L 40cm --Lr 0.5m --G 1% --plot sheet.svg\n");
  // The inputs, --exact, --plot, --header and --model are bound by reference and keep nothing
  // alive themselves. The copy of options in the callback below, which the subcommand holds, does
  // that for them.
  addInputOptions(*design, "V", options->inputs, inputHelpOfDesign);
  addTextOption(*design, "--format", "text|csv|json", "how the design is written (default text)",
                [options](const std::string& text) { return formatFrom(text, options->format); });
  addTextOption(*design, "--digits", "N",
                "significant digits of the text's computed values, 1 to 17 (default 5)",
                [options](const std::string& text) {
                  // A number outside 1 to 17 is refused by an InputError from countOption, which
                  // addTextOption allows, so reaching the return means success.
                  options->digits = int(countOption(text, "--digits", 1, 17));
                  return std::string();
                });
  design->add_flag("--exact", options->exact,
                   "the text's values in the fewest digits that read back as the stored ones, "
                   "fractions as stored");
  addTextOption(*design, "--plot", "FILE", "the design sheet drawn by gnuplot, .svg or .png",
                options->plotFile);
  addHeaderOption(*design, options->unitsHeader);
  addModelOption(*design, options->model);
  // Runs only when the design subcommand was given. chosen is captured by reference and has to
  // outlive the parse; the inner closure holds nothing but options, so it can be copied and run
  // later.
  design->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runDesignCommand(*options, streams);
    };
  });
}

}  // namespace hene
