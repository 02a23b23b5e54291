#include "cli/sweep_cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <memory>

#include "base/input_error.h"
#include "batch/shards.h"
#include "cli/command_line.h"
#include "cli/input_cli.h"
#include "cli/sweep_command.h"
#include "sweep/sweep_options.h"

namespace hene {

namespace {

std::string jobsFrom(const std::string& text, unsigned& jobs) {
  unsigned count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > 4096)
    return "'" + text + "' is no number of threads (1 to 4096)";
  jobs = count;
  return {};
}

}  // namespace

void addSweepCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<SweepOptions>();
  CLI::App* sweep = program.add_subcommand(
      "sweep", "Runs many designs at once, without the dialogue: one CSV line per design.");
  setHelpLayout(
      *sweep, sweepSynopsis(),
      "Each of --D ... --G takes a value (0.2), a list (0.5,1,2), a range start:end:step\n"
      "(20:150:5, the end included) or a list of both (0,0.1:0.5:0.1), in the units of its\n"
      "prompt; every combination is run, D varying slowest and G fastest. Each design is\n"
      "answered as after the results: ENTER at the result screens, 1 at the regime question.\n"
      "\n"
      "Columns: D,R1,R2,L,Lr,G,p,delta,Ir,Kmax,verdict,g1,g2,fresnelNumber,Dp,theta,\n"
      "loss00,loss01,regime,P,T2,N,Utr,Pn,efficiency,Fk,fault. Values are the stored\n"
      "single-precision ones, in the fewest digits that read back the same; the cells of a\n"
      "stage the design did not reach are empty. Verdicts: accepted, diameter refused,\n"
      "no discharge optimum, unstable, mode too large, rear beam too large, output beam\n"
      "too large, convex mirror, stability limit, loss out of range, no generation,\n"
      "no generation at any T2, negative cavity loss, too many modes, modes unsettled,\n"
      "fault (number in the last column). A progress bar goes to standard error when it\n"
      "is a terminal.\n"
      "\n"
      "--out and --plot are written to a temporary file beside them and renamed when\n"
      "complete: after a failure or a signal an earlier file of that name is as it was.\n"
      "The same file for two of --designs, --out and --plot is refused. A designs file\n"
      "may start with a UTF-8 byte-order mark; a line longer than 65536 bytes or more\n"
      "than 10000000 designs is refused.\n"
      "\n"
      "With --shard K/N only the designs K, K+N, K+2N, ... (counted from 1) run, each\n"
      "giving its row of the whole table, and --force counts only those: the tasks of an\n"
      "array job each take one share, and hene merge-shards joins their tables.\n"
      "\n"
      "Exit status:\n"
      "  0  done\n"
      "  1  the table could not be written (the reason and the designs done are told)\n"
      "  2  bad input: nothing is run\n"
      "  3  the plot could not be made (the table is written)\n"
      "  5  this text could not be written to standard output\n"
      "  6  an internal failure\n"
      "A signal such as Ctrl-C ends the sweep by that signal (status 128 + its number).\n");
  addInputOptions(*sweep, "V", options->inputs);
  addTextOption(*sweep, "--designs", "FILE",
                "the designs from a CSV file with the columns D,R1,R2,L,Lr,G\n"
                "(a header line, then one design per line; - is standard input)",
                options->designsFile);
  addTextOption(*sweep, "--out", "FILE", "the table goes to FILE instead of standard output",
                options->outFile);
  addTextOption(*sweep, "--plot", "FILE",
                "a picture by gnuplot, .svg or .png: for one swept input the power\n"
                "against it, for two a map of the power over both",
                options->plotFile);
  addTextOption(*sweep, "--format", "csv|jsonl",
                "csv (default) or jsonl: one JSON object a line, each value with\n"
                "its unit (doc/json.md)",
                [options](const std::string& text) -> std::string {
                  if (text != "csv" && text != "jsonl")
                    return "'" + text + "' is no format: csv or jsonl";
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
                  try {
                    options->shard = parseShard(text);
                  } catch (const InputError& error) {
                    return error.what();
                  }
                  return {};
                });
  sweep->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) {
      return runSweepCommand(*options, streams);
    };
  });
}

}  // namespace hene
