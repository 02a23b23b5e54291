#include "platform/path_printer_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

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

bool PathPrinterPort::isCharacterDevice(const std::string& path) {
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
    askStatus_ = kind == parallelPrinterMajor ||
                 (kind == usbPrinterMajor && minor(info.st_rdev) < usbPrinterMinors);
  }
#endif
  // Non-blocking, so that a printer that takes nothing runs into the time-out
  // instead of hanging the program.
  int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (!device_ && !fifo) flags |= O_CREAT | O_TRUNC;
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
  unsigned result = printer_status::ok;
  if (status & LP_POUTPA) result |= printer_status::outOfPaper;
  if (!(status & LP_PERRORP)) result |= printer_status::ioError;  // the error line is active low
  return result;
#else
  (void)fd;
  return printer_status::ok;
#endif
}

std::string PathPrinterPort::successText() const {
  return (device_ ? "sent to " : "written to ") + path_;
}

NewFilePrinterPort::NewFilePrinterPort(std::string directory, std::string base,
                                       PrinterEncoding encoding, std::chrono::milliseconds timeOut)
    : ReportPrinter(encoding, timeOut), directory_(std::move(directory)), base_(std::move(base)) {}

int NewFilePrinterPort::openDestination() {
  constexpr int attempts = 10000;
  for (int number = 0; number < attempts; ++number) {
    const std::string name = base_ + (number == 0 ? "" : "-" + std::to_string(number)) + ".txt";
    const std::string path = directory_ == "." ? name : directory_ + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0) {
      name_ = path;
      return fd;
    }
    if (errno == EINTR) {
      --number;
      continue;
    }
    if (errno != EEXIST) {
      name_ = path;
      failWithErrno(errno);
      return -1;
    }
  }
  fail(printer_status::ioError, "no free file name");
  return -1;
}

std::string NewFilePrinterPort::destinationName() const {
  if (!name_.empty()) return name_;
  return (directory_ == "." ? "" : directory_ + "/") + base_ + ".txt";
}

}  // namespace hene
