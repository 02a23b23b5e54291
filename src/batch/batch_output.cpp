/*
 * Carries a batch command's rows, messages and progress bar to their destinations. Rows gathered
 * in text pass through write to the file or the stream, and a failure stays in failed_, so later
 * calls keep returning false. Messages go to err behind the command's name, while written_
 * remembers that an output was lost.
 */
#include "batch/batch_output.h"

#include "base/input_error.h"
#include "files/fd_stream.h"
#include "plot/gnuplot_run.h"

namespace hene {

namespace {

// Large enough that the writes cost nothing next to the designs, small enough
// that a long table never sits in memory.
constexpr std::size_t kFlushSize = 1u << 16;

}  // namespace

bool RowOutput::write() {
  if (file_) {
    file_->write(text);
    failed_ = failed_ || !file_->ok();
  } else {
    stream_.write(text.data(), std::streamsize(text.size()));
    failed_ = failed_ || !stream_;
  }
  // Cleared after a failure too, so the rows of a caller that carries on do not pile up.
  text.clear();
  return !failed_;
}

// 65535 bytes stay in memory, 65536 are written. Below the limit an earlier failure is still
// reported.
bool RowOutput::flushIfFull() { return text.size() < kFlushSize ? !failed_ : write(); }

bool RowOutput::finish() {
  // Returning here keeps a file with a failed write from being committed.
  if (!write()) return false;
  failed_ = file_ ? !file_->commit() : !stream_.flush();
  return !failed_;
}

std::string RowOutput::reason() const {
  const std::string reason = file_ ? file_->reason() : streamFailureReason(stream_);
  return reason.empty() ? "write error" : reason;
}

bool BatchOutput::prepared(const std::function<void()>& prepare) {
  try {
    prepare();
    return true;
  } catch (const InputError& error) {
    streams_.err << name_ << ": " << shownText(error.what()) << '\n' << synopsis_;
    return false;
  }
}

void BatchOutput::startProgress(std::uint64_t total, bool rowsOnOut) {
  // Otherwise bar_ stays empty, which turns progress and finishProgress into no-ops.
  if (streams_.errIsTerminal && !(rowsOnOut && streams_.outIsErrTerminal)) {
    bar_.emplace(streams_.err, total);
  }
}

void BatchOutput::progress(std::uint64_t done) {
  if (bar_) bar_->update(done);
}

void BatchOutput::finishProgress(std::optional<std::uint64_t> used) {
  if (!bar_) return;
  if (used) {
    bar_->finishAt(*used);
  } else {
    bar_->finish();
  }
}

void BatchOutput::cannotWrite(const std::string& what, const std::string& reason) {
  tell("cannot write " + what + ": " + (reason.empty() ? std::string("write error") : reason));
  written_ = false;
}

bool BatchOutput::plotted(const std::function<std::string(const std::string& dataName,
                                                          const std::string& pictureName)>& script,
                          const std::string& data, ReplacingFile& picture, std::string_view rest) {
  return plotted(runGnuplot(script, data, picture), rest);
}

// Leaves written_ alone, so a missing picture can be told from a lost output.
bool BatchOutput::plotted(const GnuplotOutcome& outcome, std::string_view rest) {
  if (outcome.ok) return true;
  tell("no plot: " + outcome.message + "; " + std::string(rest));
  return false;
}

void BatchOutput::tell(const std::string& message) {
  streams_.err << name_ << ": " << shownText(message) << '\n';
}

}  // namespace hene
