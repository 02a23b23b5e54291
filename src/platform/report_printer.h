#pragma once
// A printer port that writes the report to a file descriptor (a file, a device
// or a pipe), opened at the first byte so that a run without a report creates
// nothing. Every byte is written through with write(2) and its result is the
// status of that byte; nothing is held back in a buffer whose failure would
// only show later.

#include <chrono>
#include <cstdint>
#include <string>

#include "console/printer_port.h"
#include "platform/printer_encoding.h"

namespace hene {

class ReportPrinter : public PrinterPort {
 public:
  ~ReportPrinter() override;
  ReportPrinter(const ReportPrinter&) = delete;
  ReportPrinter& operator=(const ReportPrinter&) = delete;

  unsigned send(std::uint8_t cp866Byte) override;
  unsigned finish() override;
  // The program ends: a report that was started but not finished (a fault
  // cut it off) is a failure, so that a file never takes a partial report.
  unsigned abandon();

  // One line for standard error telling where the report went or why it
  // failed; empty when no byte was ever sent. Call after finish().
  std::string summary() const;
  // What a print command wrote on its standard output and error (kept away
  // from the screen while the program runs); empty for other destinations.
  virtual std::string commandOutput() const { return {}; }

  PrinterEncoding encoding() const { return encoding_; }
  std::uint64_t bytesSent() const { return bytesSent_; }

 protected:
  ReportPrinter(PrinterEncoding encoding, std::chrono::milliseconds timeOut);

  // Opens the destination and returns its descriptor, or -1 with failure() set.
  virtual int openDestination() = 0;
  // Status of the device after a byte was accepted (e.g. paper out).
  virtual unsigned deviceStatus(int) { return printer_status::ok; }
  // After the descriptor is closed: the status of whatever ran behind it.
  virtual unsigned afterClose() { return printer_status::ok; }
  // Whether a reader that stops reading (EPIPE) is no failure by itself: a
  // print command may take what it needs and exit, and its exit status
  // decides. The rest of the report is then dropped.
  virtual bool readerMayStop() const { return false; }
  // "written to hene-report.txt", "sent to /dev/lp0", ...
  virtual std::string successText() const = 0;
  // Names the destination in a failure line: "hene-report.txt", "the command `lp`".
  virtual std::string destinationName() const = 0;

  // Records the first failure: its status bits and a reason for the summary.
  unsigned fail(unsigned status, std::string reason);
  unsigned failWithErrno(int error);
  // The status so far: ok while nothing has failed.
  unsigned status() const { return status_; }
  std::chrono::milliseconds timeOut() const { return timeOut_; }

 private:
  unsigned writeWithTimeOut(const char* data, std::size_t length);

  PrinterEncoding encoding_;
  std::chrono::milliseconds timeOut_;
  int fd_ = -1;
  bool started_ = false;
  bool finished_ = false;
  bool readerStopped_ = false;
  bool closing_ = false;
  bool failedAtClose_ = false;  // the reason is not tied to a byte
  unsigned status_ = printer_status::ok;
  std::string reason_;
  std::uint64_t bytesSent_ = 0;
};

}  // namespace hene
