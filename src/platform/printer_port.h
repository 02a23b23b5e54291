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
};

}  // namespace hene
