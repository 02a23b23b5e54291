/*
 * Declares the sweep subcommand, its help and its options, and ties them to one shared
 * SweepOptions. The column and verdict lists in the help are built from the headers and the
 * verdict table that the program itself uses, so they follow a change there. Values with rules of
 * their own pass through small functions that store them or answer with a complaint. Choosing the
 * subcommand runs nothing yet: it leaves in `chosen` a function that starts the sweep when called
 * with the streams.
 */
#include "cli/sweep_cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "base/input_error.h"
#include "batch/shards.h"
#include "batch/thread_count.h"
#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/model_option.h"
#include "cli/sweep_command.h"
#include "design/design_verdict.h"
#include "design/result_csv.h"
#include "sweep/sweep_options.h"

namespace hene {

namespace {

// Stores the number and gives back the empty answer that means no complaint, the form in which
// addTextOption takes a function. jobsOption is told the option's name along with the text.
std::string jobsFrom(const std::string& text, unsigned& jobs) {
  jobs = jobsOption(text, "--jobs");
  return {};
}

// The verdicts as the table names them, a fault's with where its number goes.
std::string verdictList() {
  std::string list;
  for (const VerdictRow& row : kVerdicts) {
    // The separator goes before each name but the first, so none is left over at the end.
    if (!list.empty()) list += ", ";
    list += row.name;
    if (row.verdict == DesignVerdict::Fault) list += " (its number in the column fault)";
  }
  return list;
}

// The columns a header names, ", " between them, from the header itself.
std::string columnList(std::string header) {
  // Headers that are added to another begin with a comma, and a complete one ends with a newline.
  // Both are taken off, so ",a,b\n" becomes "a, b".
  if (header.starts_with(',')) header.erase(0, 1);
  if (header.ends_with('\n')) header.pop_back();
  std::string list;
  for (const char c : header) list += c == ',' ? std::string(", ") : std::string(1, c);
  return list;
}

// The words on lines of at most 80 columns, each line ended. A leading "no"
// stays with the word it negates ("no generation"), on the line of that word.
std::string filled(std::string_view text) {
  // Fills greedily: a word joins the current line if it fits and otherwise starts the next.
  constexpr std::size_t kWidth = 80;
  std::string out;
  // Where the current line begins in `out`, so the size of `out` less this is the line's length so
  // far.
  std::size_t lineStart = 0;
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    // Moves the end past the next word, so "no generation" is handled as one word with a space in
    // it. A "no" at the very end of the text has nothing to join and stays alone.
    if (text.substr(0, end) == "no" && end != std::string_view::npos) end = text.find(' ', end + 1);
    const std::string_view word = text.substr(0, end);
    // The last word has no space behind it, and the text is then emptied to end the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (out.size() > lineStart) {
      // The 1 is the space before the word. A line of 70 takes a word of 9, which makes 80, but
      // not one of 10. A word longer than the width gets a line to itself and runs over.
      if (out.size() - lineStart + 1 + word.size() > kWidth) {
        out += '\n';
        lineStart = out.size();
      } else {
        out += ' ';
      }
    }
    out += word;
  }
  return out + '\n';
}

}  // namespace

// Called while the command line is being set up, before anything is parsed. What the options write
// to and what the callbacks hold must therefore outlive this function.
void addSweepCommand(CLI::App& program, CommandRun& chosen) {
  // Shared because parsing fills it later and the sweep reads it later still. The callbacks hold
  // copies of the pointer, which keeps the references given to the options below valid.
  auto options = std::make_shared<SweepOptions>();
  CLI::App* sweep = program.add_subcommand(
      "sweep", "Runs many designs at once, without the dialogue: one CSV line per design.");
  // Only the paragraph with the generated lists goes through filled(), as its length changes with
  // the columns. The other paragraphs are broken by hand and must keep their breaks, above all the
  // examples.
  setHelpLayout(
      *sweep, sweepSynopsis(),
      std::string(
          "Each of --D ... --G takes a value (0.2), a list (0.5,1,2), a range start:end:step\n"
          "(20:150:5, the end included) or a list of both (0,0.1:0.5:0.1), in the units of its\n"
          "prompt; every combination is run, D varying slowest and G fastest. Each design is\n"
          "answered as after the results: ENTER at the result screens, 1 at the regime question.\n"
          "\n") +
          filled(
              "Columns: " + columnList(designCsvHeader(PowerModel::Dialogue)) +
              ". With --model converged or both, " +
              columnList(convergedCsvHeader(PowerModel::Both)) +
              " follow buildable, and faultc ends the line. With --model physical or all, "
              "faulth follows, then the physical model's " +
              columnList(physicalCsvHeader(PowerModel::Physical)) +
              ", last (doubles, every key ending in h). Values are the stored "
              "single-precision ones (doubles: Fk, the beam's w0, zR, wRear and wOut, the "
              "converged figures), in the fewest digits that read back the same; the cells of a "
              "stage the design did not reach are empty. Verdicts: " +
              verdictList() +
              ". A progress bar goes to standard error when it is a terminal (not when the table "
              "goes to that same terminal).") +
          "\n"
          "--out and --plot are written to a temporary file beside them and renamed when\n"
          "complete: after a failure or a signal an earlier file of that name is as it was.\n"
          "The same file for two of --designs, --out and --plot is refused. A designs file\n"
          "may start with a UTF-8 byte-order mark; a line longer than 65536 bytes or more\n"
          "than 10000000 designs is refused.\n"
          "\n"
          "Exit status:\n"
          "  0  done\n"
          "  1  the table could not be written (the reason and the designs done are told)\n"
          "  2  bad input: nothing is run\n"
          "  3  the plot could not be made (the table is written)\n"
          "  5  this text could not be written to standard output\n"
          "  6  an internal failure\n"
          "A signal such as Ctrl-C ends the sweep by that signal (status 128 + its number).\n"
          "\n"
          "Examples:\n"
          "  hene sweep --D 0.2 --R1 0.5,1,2 --R2 5 --L 40 --Lr 20:300:5 --G 1 \\\n"
          "             --out table.csv --plot lr.svg\n"
          "  hene sweep --D 0.2 --R1 0.5:5:0.25 --R2 0.5:5:0.25 --L 40 --Lr 50 --G 1 --plot "
          "map.svg\n");
  addInputOptions(*sweep, "V", options->inputs);
  addTextOption(*sweep, "--designs", "FILE",
                "the designs from a CSV file with the columns D,R1,R2,L,Lr,G\n"
                "(a header line, then one design per line; - is standard input);\n"
                "other columns are read past: any table hene wrote reads back",
                options->designsFile);
  addTextOption(*sweep, "--out", "FILE", "the table goes to FILE instead of standard output",
                options->outFile);
  addTextOption(*sweep, "--plot", "FILE",
                "a picture by gnuplot, .svg or .png: for one swept input the power\n"
                "against it, for two a map of the power over both",
                options->plotFile);
  addHeaderOption(*sweep, options->unitsHeader);
  addModelOption(*sweep, options->model);
  addTextOption(*sweep, "--format", "csv|jsonl",
                "csv (default) or jsonl: one JSON object a line, each value with\n"
                "its unit (doc/json.md)",
                [options](const std::string& text) -> std::string {
                  // Only the two exact spellings pass, so "CSV" is refused. The text returned is
                  // the complaint, and jsonLines then keeps its value.
                  if (text != "csv" && text != "jsonl")
                    return quotedInput(text) + " is no format: csv or jsonl";
                  // Set for both formats, not just for jsonl, so the result depends on the text
                  // given and not on what was stored before.
                  options->jsonLines = text == "jsonl";
                  return {};
                });
  addTextOption(*sweep, "--jobs", "N",
                "designs run on N threads, at most one per core (the default);\n"
                "the table is the same whatever N",
                [options](const std::string& text) { return jobsFrom(text, options->jobs); });
  sweep->add_flag("--force", options->force, "run more than 10000000 designs");
  addTextOption(*sweep, "--shard", "K/N",
                "run only the K-th of N interleaved shares of the designs (K from 1),\n"
                "each with its row of the whole table; hene merge-shards joins them",
                [options](const std::string& text) -> std::string {
                  // parseShard refuses a bad K/N by throwing, while an option's function is
                  // expected to return its complaint. The message is passed on in that form, and
                  // the shard is not assigned.
                  try {
                    options->shard = parseShard(text);
                  } catch (const InputError& error) {
                    return error.what();
                  }
                  return {};
                });
  // Runs when the subcommand is picked. `chosen` is held by reference, so the caller's object must
  // still exist when the command line is parsed.
  sweep->callback([options, &chosen] {
    // Takes its own copy of the pointer, so the options stay alive for the sweep even if the
    // parser is gone by then.
    chosen = [options](const CommandStreams& streams) {
      return runSweepCommand(*options, streams);
    };
  });
}

}  // namespace hene
