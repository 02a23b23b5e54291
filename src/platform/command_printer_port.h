#pragma once
// The report piped to a shell command (such as the system's print command).
// The command starts at the first byte; its standard output and error are kept
// in a temporary file so that they do not disturb the screen or the frames of
// scripted mode. Whether it succeeded is known only when it has exited, so
// finish() waits for it: a command that cannot start, is killed, or exits
// with a status other than 0 is an input/output error. A command that exits
// with status 0 has taken the report, however much of it it read: that it
// stopped reading (EPIPE on the pipe) decides nothing by itself.

#include <sys/types.h>

#include <string>

#include "platform/report_printer.h"

namespace hene {

class CommandPrinterPort : public ReportPrinter {
 public:
  CommandPrinterPort(std::string command, PrinterEncoding encoding,
                     std::chrono::milliseconds timeOut, std::chrono::milliseconds exitTimeOut);
  ~CommandPrinterPort() override;

  std::string commandOutput() const override { return output_; }

 protected:
  int openDestination() override;
  unsigned afterClose() override;
  std::string successText() const override { return "piped to the command `" + command_ + "`"; }
  std::string destinationName() const override { return "the command `" + command_ + "`"; }
  bool readerMayStop() const override { return true; }

 private:
  void collectOutput();

  std::string command_;
  std::chrono::milliseconds exitTimeOut_;
  pid_t child_ = -1;
  int outputFd_ = -1;
  std::string output_;
};

}  // namespace hene
