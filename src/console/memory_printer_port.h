#pragma once
// A printer that keeps the bytes it is sent; it can be told to fail after a
// number of bytes, for tests.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/printer_port.h"

namespace hene {

class MemoryPrinterPort : public PrinterPort {
 public:
  unsigned send(std::uint8_t byte) override {
    bytes += static_cast<char>(byte);
    return bytes.size() >= failAfter ? failStatus : printer_status::ok;
  }

  std::string bytes;
  std::size_t failAfter = static_cast<std::size_t>(-1);  // fail from this many bytes on
  unsigned failStatus = printer_status::ok;
};

}  // namespace hene
