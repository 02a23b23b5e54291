#pragma once
// Report destinations that are paths: a printer device, a plain file named by
// the user, or a new report file whose name takes the first free number.
// A file is written whole or not at all: the report goes to a temporary file
// beside it, which takes the name only when the report is complete, so a
// failed report never leaves a part of itself or destroys an earlier file.

#include <memory>
#include <string>

#include "platform/report_printer.h"

namespace hene {

class ReplacingFile;

// A path given by the user: a character device (a printer such as /dev/lp0 or
// /dev/usb/lp0), a FIFO, or a plain file, which is created or replaced.
class PathPrinterPort : public ReportPrinter {
 public:
  PathPrinterPort(std::string path, PrinterEncoding encoding, std::chrono::milliseconds timeOut);
  ~PathPrinterPort() override;

  // Whether the path names a character device: those default to code page 866.
  static bool isCharacterDevice(const std::string& path);

 protected:
  int openDestination() override;
  unsigned deviceStatus(int fd) override;
  std::string successText() const override;
  std::string destinationName() const override { return path_; }

 private:
  unsigned afterClose() override;

  std::string path_;
  std::unique_ptr<ReplacingFile> file_;  // for a plain file
  bool device_ = false;
  bool askStatus_ = false;  // a parallel or USB printer that answers LPGETSTATUS
};

// A new file in a directory: base.txt, or base-1.txt, base-2.txt ... (the
// first name that does not exist), created exclusively so that an earlier
// report is never overwritten.
class NewFilePrinterPort : public ReportPrinter {
 public:
  NewFilePrinterPort(std::string directory, std::string base, PrinterEncoding encoding,
                     std::chrono::milliseconds timeOut);
  ~NewFilePrinterPort() override;

  // The name that was created; empty until the report is complete.
  const std::string& fileName() const { return name_; }

 protected:
  int openDestination() override;
  std::string successText() const override { return "written to " + name_; }
  std::string destinationName() const override;

 private:
  unsigned afterClose() override;

  std::string directory_;
  std::string base_;
  std::unique_ptr<ReplacingFile> file_;
  std::string name_;  // as shown to the user: relative to the directory when it is "."
};

}  // namespace hene
