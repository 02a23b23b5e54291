/*
 * Joins the tables of a sweep's shares into one, with all the shares open at once and the output
 * written as the merge goes. runMergeShards opens and checks every share, then opens the output,
 * then lets mergeShares read the streams and hand back text, which RowOutput gathers and writes.
 * Read failures are looked for before write failures are told, and table.finish is reached only
 * when the merge and the read check have passed. addMergeShardsCommand only parses and leaves the
 * run in chosen.
 */
#include "cli/merge_shards_cli.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exit_statuses.h"
#include "base/input_error.h"
#include "batch/batch_output.h"
#include "batch/output_paths.h"
#include "batch/shards.h"
#include "cli/command_line.h"
#include "files/fd_stream.h"
#include "files/input_file.h"
#include "files/replacing_file.h"
#include "files/same_path.h"

namespace hene {

namespace {

struct MergeOptions {
  std::string out;
  std::vector<std::string> shares;
};

std::string mergeSynopsis() { return "usage: hene merge-shards OUT SHARE...\n"; }

// Every share is open at once: an array job of a thousand tasks needs more
// descriptors than the usual soft limit.
void allowOpenFiles(std::size_t count) {
  rlimit limit{};
  // The 16 leave room for descriptors that are not shares, such as the standard streams and the
  // output. A failure here is not told: if the limit stays too low, opening a share fails later
  // and names that share.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= count + 16) return;
  // Raised as far as the hard limit allows: 1000 shares ask for 1016, but under a hard limit of
  // 512 the soft one becomes 512.
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, count + 16);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Keep the order of the members. They are destroyed last to first, so the stream goes before the
// buffer it reads through, and the buffer before its descriptor.
struct OpenShare {
  InputDescriptor file;  // closed after the streams on it
  std::unique_ptr<FdStreamBuf> buffer;
  std::unique_ptr<std::istream> in;
};

int runMergeShards(const MergeOptions& options, const CommandStreams& streams) {
  BatchOutput output("hene merge-shards", mergeSynopsis(), streams);
  // Given its full size at once and declared before shares, which holds plain pointers to the
  // streams owned here and is destroyed first.
  std::vector<OpenShare> open(options.shares.size());
  std::vector<ShareInput> shares;
  std::optional<ReplacingFile> file;
  const std::optional<std::string> outPath(options.out);
  const bool toStandardOutput = isStandardOutput(outPath);
  // Ends the messages of a failed merge. It is empty for standard output, where there is no
  // earlier file to speak of and some rows may already have gone out.
  const std::string leftAsItWas = toStandardOutput ? "" : "; " + options.out + " is left as it was";
  allowOpenFiles(options.shares.size());
  if (!output.prepared([&] {
        // A share is known by its file, whatever the path that names it.
        std::map<std::pair<dev_t, ino_t>, std::string> given;
        for (std::size_t k = 0; k < options.shares.size(); ++k) {
          const std::string& path = options.shares[k];
          if (path == "-") throw InputError("a share is a file, not standard input");
          if (!toStandardOutput && samePath(path, options.out)) {
            throw InputError(options.out + " is a share too: it would replace an input");
          }
          std::string reason;
          open[k].file = openInputFile(path, reason);
          if (!open[k].file) throw InputError("cannot read the share " + path + ": " + reason);
          struct stat file {};
          // Device and inode tell the file, so a.csv, ./a.csv and a hard link to it count as one.
          // Only regular files are compared; a pipe, or a file whose fstat fails, passes without
          // this check.
          if (::fstat(open[k].file.get(), &file) == 0 && S_ISREG(file.st_mode)) {
            // emplace keeps the entry it finds, so at->second is the path given first and path the
            // later one: "the share a.csv is given twice (also as ./a.csv)".
            const auto [at, added] = given.emplace(std::pair{file.st_dev, file.st_ino}, path);
            if (!added) {
              throw InputError("the share " + at->second + " is given twice" +
                               (at->second == path ? "" : " (also as " + path + ")") +
                               ": give every share once");
            }
          }
          open[k].buffer = std::make_unique<FdStreamBuf>(open[k].file.get());
          open[k].in = std::make_unique<std::istream>(open[k].buffer.get());
          shares.push_back({open[k].in.get(), path});
        }
        // Last, so that a refused share ends the command before the output is opened.
        openOutput(file, outPath);
      })) {
    return batch_status::badInput;
  }

  // A share that fails to read ends early: its reason comes before what the
  // merge made of that.
  auto readFailure = [&]() -> std::optional<std::string> {
    // Once the preparation has succeeded, shares and open have the same length and order, so k
    // serves both. The first share with an error is the one told.
    for (std::size_t k = 0; k < shares.size(); ++k) {
      if (const int error = open[k].buffer->error(); error != 0)
        return "cannot read the share " + shares[k].name + ": " + std::strerror(error);
    }
    return std::nullopt;
  };
  RowOutput table(file, streams.out);
  bool writeFailed = false;
  try {
    mergeShares(shares, [&](std::string_view text) {
      table.text.append(text);
      // After a failed flush no other is tried here, but the merge goes on checking rows, so bad
      // input found later is told in place of the write failure.
      writeFailed = writeFailed || !table.flushIfFull();
    });
    // To a reader of the stream a read error looks like the end of the file, so the merge may
    // return normally after one. The buffers are asked before the table is finished.
    if (const auto failure = readFailure()) throw InputError(*failure);
  } catch (const InputError& error) {
    output.tell(readFailure().value_or(error.what()) + leftAsItWas);
    return batch_status::badInput;
  }
  // finish is skipped when an earlier flush has failed, and its own failure counts the same.
  if (writeFailed || !table.finish()) {
    output.cannotWrite(toStandardOutput ? "the table to standard output" : options.out,
                       table.reason() + leftAsItWas);
    return batch_status::outputFailed;
  }
  return batch_status::done;
}

}  // namespace

void addMergeShardsCommand(CLI::App& program, CommandRun& chosen) {
  auto options = std::make_shared<MergeOptions>();
  CLI::App* merge = program.add_subcommand(
      "merge-shards", "Joins the tables of the shares of a sweep (--shard K/N) into its table.");
  setHelpLayout(
      *merge, mergeSynopsis(),
      "The shares are given in the order 1/N, 2/N, ... N/N (name them so that the shell\n"
      "lists them so: share-001.csv ... share-120.csv); OUT gets one row of each in turn,\n"
      "which is the whole sweep's table byte for byte, its header once. Shares of\n"
      "--format jsonl merge the same way. Each share opens with a line that names its\n"
      "place and its sweep (a # comment in CSV, which --designs reads past), and every\n"
      "line after it is checked as a row of the table. Shares that are not those of one\n"
      "sweep, each once and in its place, are refused, naming the share, its line and\n"
      "why: another sweep, another form, a share missing or out of its place or given\n"
      "twice, rows too few or too many for its place, a line that is no row of the table\n"
      "or ends in CR LF or is cut short. OUT is written to a temporary file beside it and\n"
      "renamed when complete; OUT - is standard output.\n"
      "\n"
      "Exit status:\n"
      "  0  done\n"
      "  1  OUT could not be written (the reason is told)\n"
      "  2  bad input: a share cannot be read or the shares do not fit together; OUT\n"
      "     is left as it was\n"
      "  5  this text could not be written to standard output\n"
      "  6  an internal failure\n"
      "\n"
      "Examples:\n"
      "  for k in 1 2; do hene sweep --D 0.2 --R1 2 --R2 5 --L 40 --Lr 20:300:10 --G 1 \\\n"
      "                  --shard $k/2 --out share-$k.csv; done\n"
      "  hene merge-shards lr.csv share-1.csv share-2.csv\n");
  // CLI11 fills positionals in the order they are added: OUT takes the first word and SHARE, a
  // vector, the rest. With "lr.csv a.csv b.csv", out is lr.csv and shares holds two paths. Both
  // are required, so a command line without a share is refused at the parse.
  merge->add_option("OUT", options->out, "the file the whole table goes to")
      ->required()
      ->type_name("");
  merge->add_option("SHARE", options->shares, "the tables of the shares, in their order")
      ->required()
      ->type_name("");
  merge->callback([options, &chosen] {
    chosen = [options](const CommandStreams& streams) { return runMergeShards(*options, streams); };
  });
}

}  // namespace hene
