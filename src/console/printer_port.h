#pragma once
// The line printer as a byte stream with a status checked after every byte.

#include <cstdint>

namespace hene {

// Status bits; several may be reported at once.
namespace printer_status {
inline constexpr unsigned ok = 0;
inline constexpr unsigned timeOut = 1;
inline constexpr unsigned outOfPaper = 2;
inline constexpr unsigned ioError = 4;
}  // namespace printer_status

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends one code page 866 byte; returns the status after it.
  virtual unsigned send(std::uint8_t cp866Byte) = 0;
  // The report is complete: flush and close the destination and return the
  // status as send does. Some failures (a print command's exit status) are only
  // known here. Safe to call more than once; a port that was sent nothing
  // returns ok.
  virtual unsigned finish() { return printer_status::ok; }
};

}  // namespace hene
