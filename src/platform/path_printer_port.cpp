/*
 * Supplies the steps that differ between path destinations, while the base class does the writing.
 * Devices and FIFOs are opened directly and take the bytes as they come; files go through a
 * ReplacingFile. The base calls openDestination() at the first byte, deviceStatus() after an
 * accepted byte and afterClose() once its descriptor is closed. In afterClose() a file either
 * takes its final name or, if a failure was recorded, is discarded.
 */
#include "platform/path_printer_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "files/replacing_file.h"

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

namespace hene {

namespace {

using Clock = std::chrono::steady_clock;

#ifdef LPGETSTATUS
constexpr unsigned parallelPrinterMajor = 6;  // /dev/lp*
constexpr unsigned usbPrinterMajor = 180;     // /dev/usb/lp* (shared with other USB devices)
constexpr unsigned usbPrinterMinors = 16;
#endif

}  // namespace

PathPrinterPort::PathPrinterPort(std::string path, PrinterEncoding encoding,
                                 std::chrono::milliseconds timeOut)
    : ReportPrinter(encoding, timeOut), path_(std::move(path)) {}

// abandon() must run here, while file_ and this class's overrides still exist: once the base
// destructor runs, a virtual call no longer reaches afterClose() in this class.
PathPrinterPort::~PathPrinterPort() { abandon(); }

bool PathPrinterPort::isCharacterDevice(const std::string& path) {
  // stat follows symbolic links, so a link to a device counts as one; a path that cannot be
  // examined counts as none.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

int PathPrinterPort::openDestination() {
  struct stat info {};
  const bool exists = ::stat(path_.c_str(), &info) == 0;
  device_ = exists && S_ISCHR(info.st_mode);
  const bool fifo = exists && S_ISFIFO(info.st_mode);
#ifdef LPGETSTATUS
  if (device_) {
    const unsigned kind = major(info.st_rdev);
    // The USB major needs the minor as well: with major 180, minor 15 is asked for its status and
    // minor 16 is not.
    askStatus_ = kind == parallelPrinterMajor ||
                 (kind == usbPrinterMajor && minor(info.st_rdev) < usbPrinterMinors);
  }
#endif
  if (!device_ && !fifo) {
    file_ = std::make_unique<ReplacingFile>(path_);
    // finish() closes the descriptor it got from here before afterClose() runs, so it receives a
    // duplicate and the one held by file_ stays open.
    const int fd = file_->ok() ? ::fcntl(file_->descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) failWithErrno(file_->ok() ? errno : file_->error());
    return fd;
  }
  // Non-blocking, so that a printer that takes nothing runs into the time-out
  // instead of hanging the program.
  const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  const auto deadline = Clock::now() + timeOut();
  for (;;) {
    const int fd = ::open(path_.c_str(), flags, 0644);
    if (fd >= 0) return fd;
    if (errno == EINTR) continue;
    // A FIFO without a reader yet: wait for one within the time-out.
    if (errno == ENXIO && fifo) {
      if (Clock::now() >= deadline) {
        fail(printer_status::timeOut, "nobody reads from it (time-out)");
        return -1;
      }
      // With O_NONBLOCK, opening a FIFO for writing fails at once with ENXIO while no reader has
      // it open, so the wait has to be made of repeated attempts.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    failWithErrno(errno);
    return -1;
  }
}

unsigned PathPrinterPort::deviceStatus(int fd) {
#ifdef LPGETSTATUS
  if (!askStatus_) return printer_status::ok;
  int status = 0;
  if (::ioctl(fd, LPGETSTATUS, &status) != 0) {
    askStatus_ = false;  // this driver does not report a status: rely on write errors
    return printer_status::ok;
  }
  // Both bits can be set together: LP_POUTPA set with LP_PERRORP clear gives 2 | 4 = 6.
  unsigned result = printer_status::ok;
  if (status & LP_POUTPA) result |= printer_status::outOfPaper;
  if (!(status & LP_PERRORP)) result |= printer_status::ioError;  // the error line is active low
  return result;
#else
  (void)fd;
  return printer_status::ok;
#endif
}

unsigned PathPrinterPort::afterClose() {
  if (!file_) return printer_status::ok;
  // A report cut off by abandon() arrives here with ioError already recorded, so it is discarded
  // like one whose write failed.
  if (status() != printer_status::ok) {
    file_->discard();
    return status();
  }
  if (!file_->commit()) return failWithErrno(file_->error());
  return printer_status::ok;
}

std::string PathPrinterPort::successText() const {
  return (device_ ? "sent to " : "written to ") + path_;
}

NewFilePrinterPort::NewFilePrinterPort(std::string directory, std::string base,
                                       PrinterEncoding encoding, std::chrono::milliseconds timeOut)
    : ReportPrinter(encoding, timeOut), directory_(std::move(directory)), base_(std::move(base)) {}

NewFilePrinterPort::~NewFilePrinterPort() { abandon(); }

int NewFilePrinterPort::openDestination() {
  file_ = std::make_unique<ReplacingFile>(destinationName());
  const int fd = file_->ok() ? ::fcntl(file_->descriptor(), F_DUPFD_CLOEXEC, 0) : -1;
  if (fd < 0) failWithErrno(file_->ok() ? errno : file_->error());
  return fd;
}

unsigned NewFilePrinterPort::afterClose() {
  if (!file_) return printer_status::ok;
  if (status() != printer_status::ok) {
    file_->discard();
    return status();
  }
  // The first free name, claimed only now that the report is complete.
  constexpr int attempts = 10000;
  // Number 0 gives the plain name, so base "r" tries r.txt, r-1.txt and so on up to r-9999.txt.
  // Only EEXIST moves on to the next number; another error except EINTR ends the search.
  for (int number = 0; number < attempts; ++number) {
    const std::string name = base_ + (number == 0 ? "" : "-" + std::to_string(number)) + ".txt";
    const std::string path = directory_ == "." ? name : directory_ + "/" + name;
    const int error = file_->commitAsNew(path);
    if (error == 0) {
      name_ = path;
      return printer_status::ok;
    }
    if (error == EINTR) {
      // Cancels the loop's increment, so an interrupted attempt is repeated with the same name
      // instead of skipping it.
      --number;
      continue;
    }
    if (error != EEXIST) {
      // Set on failure too, so that destinationName() puts the path that was refused into the
      // summary.
      name_ = path;
      file_->discard();
      return failWithErrno(error);
    }
  }
  file_->discard();
  return fail(printer_status::ioError, "no free file name");
}

std::string NewFilePrinterPort::destinationName() const {
  // Until a numbered name is settled, the unnumbered one stands in, both for creating the
  // ReplacingFile and for naming the destination in a failure line.
  if (!name_.empty()) return name_;
  return (directory_ == "." ? "" : directory_ + "/") + base_ + ".txt";
}

}  // namespace hene
