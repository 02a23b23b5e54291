/*
 * Writes a report byte by byte to a descriptor that a derived class opens, and keeps the first
 * failure for the summary. send() opens the destination on its first call, converts the byte,
 * writes it within the time-out and then asks for the device's status. Once a failure is recorded,
 * later calls return it without writing. finish() closes the descriptor before afterClose()
 * settles the outcome, and repeated calls only return the status.
 */
#include "platform/report_printer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "base/cp866.h"

namespace hene {

namespace {

using Clock = std::chrono::steady_clock;

// Whole seconds are shortened: 10000 ms gives "10 s", while 1500 ms stays "1500 ms".
std::string seconds(std::chrono::milliseconds time) {
  const auto ms = time.count();
  if (ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

}  // namespace

ReportPrinter::ReportPrinter(PrinterEncoding encoding, std::chrono::milliseconds timeOut)
    : encoding_(encoding), timeOut_(timeOut) {}

ReportPrinter::~ReportPrinter() {
  // Derived parts are gone by now, so only the descriptor is closed here;
  // owners call finish() to learn the outcome.
  if (fd_ >= 0) ::close(fd_);
}

unsigned ReportPrinter::fail(unsigned status, std::string reason) {
  // Later failures are usually consequences of the first, so they change neither status nor
  // reason. This also lets finish() pass on the result of afterClose() without overwriting a more
  // exact reason.
  if (status_ == printer_status::ok) {
    status_ = status;
    reason_ = std::move(reason);
    failedAtClose_ = closing_;
  }
  return status_;
}

unsigned ReportPrinter::failWithErrno(int error) {
  // A full disk is the paper running out of a file.
  if (error == ENOSPC || error == EDQUOT) {
    return fail(printer_status::outOfPaper, std::string(std::strerror(error)) + " (out of paper)");
  }
  return fail(printer_status::ioError, std::strerror(error));
}

unsigned ReportPrinter::send(std::uint8_t cp866Byte) {
  if (status_ != printer_status::ok) return status_;
  if (finished_) return fail(printer_status::ioError, "bytes sent after the report was finished");
  if (!started_) {
    started_ = true;
    fd_ = openDestination();
    // The generic reason is used only if openDestination() returned -1 without recording its own.
    if (fd_ < 0)
      return status_ != printer_status::ok ? status_ : fail(printer_status::ioError, "cannot open");
  }
  if (readerStopped_) return printer_status::ok;
  char bytes[4];
  std::size_t length = 1;
  if (encoding_ == PrinterEncoding::Cp866) {
    bytes[0] = static_cast<char>(cp866Byte);
  } else {
    std::string utf8;
    // Code page 866 characters need at most three bytes in UTF-8, so four are enough: 0x80 becomes
    // D0 90 and the line character 0xC4 becomes E2 94 80.
    appendUtf8(utf8, fromCp866(cp866Byte));
    length = utf8.size();
    std::memcpy(bytes, utf8.data(), length);
  }
  if (const unsigned status = writeWithTimeOut(bytes, length)) return status;
  // Counts report bytes, not the bytes written: a character that takes three in UTF-8 adds one.
  ++bytesSent_;  // accepted: it counts as sent even if the device now reports a problem
  if (const unsigned status = deviceStatus(fd_))
    return fail(status, "the printer reports a problem");
  return printer_status::ok;
}

unsigned ReportPrinter::writeWithTimeOut(const char* data, std::size_t length) {
  // The deadline is set once per report byte, so a partly written UTF-8 sequence does not extend
  // it.
  const auto deadline = Clock::now() + timeOut_;
  while (length > 0) {
    const ssize_t written = ::write(fd_, data, length);
    if (written > 0) {
      data += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE && readerMayStop()) {
      readerStopped_ = true;
      return printer_status::ok;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return failWithErrno(errno);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      return fail(printer_status::timeOut,
                  "it accepted nothing for " + seconds(timeOut_) + " (time-out)");
    }
    pollfd wanted{fd_, POLLOUT, 0};
    // Waits at most 50 ms at a time, then tries the write again whatever poll says; the deadline
    // check above ends the loop.
    const int ready = ::poll(&wanted, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
    // Some drivers have no poll and always say ready: do not spin on them.
    if (ready > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return printer_status::ok;
}

unsigned ReportPrinter::finish() {
  if (finished_) return status_;
  finished_ = true;
  if (fd_ >= 0) {
    const int result = ::close(fd_);
    fd_ = -1;
    // Linux has released the descriptor even when close reports EINTR, so that is neither retried
    // nor counted as a failure.
    if (result != 0 && errno != EINTR) failWithErrno(errno);
  }
  // Set only after the close, so a failure of close itself is still reported with the byte count,
  // and one from afterClose() without it.
  closing_ = true;
  if (started_) {
    if (const unsigned status = afterClose())
      fail(status, "failed");  // afterClose sets its own reason
  }
  return status_;
}

unsigned ReportPrinter::abandon() {
  if (started_ && !finished_) {
    // Recorded before finish() runs, because afterClose() looks at the status to decide whether a
    // file may take its name.
    fail(printer_status::ioError, "the program ended before the report was complete");
  }
  return finish();
}

std::string ReportPrinter::summary() const {
  if (!started_) return {};
  if (status_ == printer_status::ok) return "hene: report " + successText();
  if (failedAtClose_)
    return "hene: printing the report to " + destinationName() + " failed: " + reason_;
  return "hene: printing the report to " + destinationName() + " failed after " +
         std::to_string(bytesSent_) + (bytesSent_ == 1 ? " byte: " : " bytes: ") + reason_;
}

}  // namespace hene
