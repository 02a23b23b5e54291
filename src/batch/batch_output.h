#pragma once
// What every batch command does around its study, said once: a mistake in
// what was asked told with the usage lines, the progress bar, the outputs
// written whole and the failures to write them, and the picture by gnuplot.
// Each command keeps only its study and its report.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/command_streams.h"
#include "batch/progress_bar.h"
#include "files/replacing_file.h"
#include "plot/gnuplot_run.h"

namespace hene {

// Rows of a table gathered in memory and written out a share at a time, to
// its file (committed at the end) or, without one, to a stream.
class RowOutput {
 public:
  RowOutput(std::optional<ReplacingFile>& file, std::ostream& stream)
      : file_(file ? &*file : nullptr), stream_(stream) {}
  explicit RowOutput(std::ostream& stream) : stream_(stream) {}

  // Append the rows here.
  std::string text;

  // Writes the rows gathered once they are many; false once a write failed.
  bool flushIfFull();
  // Writes the rest, then commits the file or flushes the stream; false when
  // any write failed.
  bool finish();
  // The system's reason of the failure, or "write error" when none is known.
  std::string reason() const;

 private:
  bool write();

  ReplacingFile* file_ = nullptr;
  std::ostream& stream_;
  bool failed_ = false;
};

class BatchOutput {
 public:
  // name: "hene sweep", as the messages begin; synopsis: the usage lines.
  BatchOutput(std::string name, std::string synopsis, const CommandStreams& streams)
      : name_(std::move(name)), synopsis_(std::move(synopsis)), streams_(streams) {}

  // Runs `prepare`: the options made into a study, the output paths checked
  // and their temporary files made. False when it threw InputError, which is
  // then told with the usage lines: nothing is to run (batch_status::badInput).
  bool prepared(const std::function<void()>& prepare);

  // The progress bar on the messages, when they go to a terminal; not when
  // the command writes rows to its output meanwhile (`rowsOnOut`) and the
  // output is that same terminal: the rows would be glued onto the bar.
  void startProgress(std::uint64_t total, bool rowsOnOut = false);
  void progress(std::uint64_t done);
  // `used`: the work was done in fewer steps than the total (ProgressBar::finishAt).
  void finishProgress(std::optional<std::uint64_t> used = std::nullopt);

  // "NAME: cannot write WHAT: REASON"; written() is false from then on.
  void cannotWrite(const std::string& what, const std::string& reason);
  bool written() const { return written_; }

  // Draws the picture into `picture`; false after telling "NAME: no plot: ...;
  // REST", `rest` saying what is written all the same.
  bool plotted(const std::function<std::string(const std::string& dataName,
                                               const std::string& pictureName)>& script,
               const std::string& data, ReplacingFile& picture, std::string_view rest);
  // The same for a picture drawn already.
  bool plotted(const GnuplotOutcome& outcome, std::string_view rest);

  // A message of the command's own, after "NAME: ".
  void tell(const std::string& message);

  std::ostream& out() const { return streams_.out; }
  std::ostream& err() const { return streams_.err; }

 private:
  std::string name_;
  std::string synopsis_;
  const CommandStreams& streams_;
  std::optional<ProgressBar> bar_;
  bool written_ = true;
};

}  // namespace hene
