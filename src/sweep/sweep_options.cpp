#include "sweep/sweep_options.h"

#include <charconv>

#include "sweep/sweep_error.h"

namespace hene {

namespace {

std::optional<std::string>* stringOption(SweepOptions& options, std::string_view name) {
  for (int input = 0; input < kInputCount; ++input) {
    if (name.starts_with("--") && name.substr(2) == kInputNames[std::size_t(input)]) {
      return &options.inputs[std::size_t(input)];
    }
  }
  if (name == "--designs") return &options.designsFile;
  if (name == "--out") return &options.outFile;
  if (name == "--plot") return &options.plotFile;
  return nullptr;
}

}  // namespace

SweepOptions parseSweepOptions(const std::vector<std::string_view>& arguments) {
  SweepOptions options;
  bool jobsGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == "--help" || name == "-h" || name == "--force") {
      if (equals != argument.npos)
        throw SweepInputError("option " + std::string(name) + " takes no value");
      (name == "--force" ? options.force : options.help) = true;
      continue;
    }
    std::optional<std::string>* target = stringOption(options, name);
    if (!target && name != "--jobs") {
      if (argument.starts_with("-"))
        throw SweepInputError("unknown option " + std::string(argument));
      throw SweepInputError("unexpected argument " + std::string(argument));
    }
    std::string_view value;
    if (equals != argument.npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      throw SweepInputError("option " + std::string(name) + " needs a value");
    }
    if (value.empty()) throw SweepInputError("option " + std::string(name) + " needs a value");
    if (name == "--jobs") {
      if (jobsGiven) throw SweepInputError("option --jobs given twice");
      jobsGiven = true;
      unsigned jobs = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
      if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 4096) {
        throw SweepInputError("option --jobs: '" + std::string(value) +
                              "' is no number of threads (1 to 4096)");
      }
      options.jobs = jobs;
      continue;
    }
    if (*target) throw SweepInputError("option " + std::string(name) + " given twice");
    *target = std::string(value);
  }
  return options;
}

std::string sweepSynopsis() {
  return "usage: hene sweep --D V --R1 V --R2 V --L V --Lr V --G V [--out FILE] [--plot "
         "FILE.svg|.png]\n"
         "                  [--jobs N] [--force]\n"
         "       hene sweep --designs FILE [--out FILE] [--plot FILE] [--jobs N] [--force]\n";
}

std::string sweepUsage() {
  return sweepSynopsis() +
         "\n"
         "Runs many designs through the whole calculation at once, each answered as after\n"
         "the results (ENTER at the result screens, 1 at the regime question), and writes\n"
         "one CSV line per design.\n"
         "\n"
         "  --D, --R1, --R2, --L, --Lr, --G V\n"
         "                    each input as at its prompt (D, L, Lr in cm, R1, R2 in m, G in %):\n"
         "                    a value (0.2), a list (0.5,1,2) or a range start:end:step\n"
         "                    (20:150:5, the end included), or a list of both (0,0.1:0.5:0.1);\n"
         "                    every combination is run, D varying slowest and G fastest\n"
         "  --designs FILE    the designs from a CSV file with the columns D,R1,R2,L,Lr,G\n"
         "                    (a header line, then one design per line; - is standard input)\n"
         "  --out FILE        the table goes to FILE instead of standard output\n"
         "  --plot FILE       a picture by gnuplot, .svg or .png: for one swept input the power\n"
         "                    against it, for two a map of the power over both\n"
         "  --jobs N          designs run on N threads (default: one per core); the table is\n"
         "                    the same whatever N\n"
         "  --force           run more than 10000000 designs\n"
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
         "Exit status:\n"
         "  0  done\n"
         "  1  the table could not be written (the reason and the designs done are told)\n"
         "  2  bad input: nothing is run\n"
         "  3  the plot could not be made (the table is written)\n"
         "  5  this text could not be written to standard output\n"
         "  6  an internal failure\n"
         "A signal such as Ctrl-C ends the sweep by that signal (status 128 + its number).\n";
}

}  // namespace hene
