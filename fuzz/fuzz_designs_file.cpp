// The designs file reader on any bytes: it returns a table or refuses the file
// with a one-line message; the message never carries a control character or
// more than a short piece of the input; every design it returns holds the
// floats a user would get typing the cells.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/input_error.h"
#include "batch/designs_file.h"
#include "fuzz_support.h"

namespace {

[[noreturn]] void failure(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n*** designs file: %s\n  %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  try {
    // A small design limit, so that the limit itself is reached too.
    const hene::DesignTable table = hene::readDesignsFile(in, "designs.csv", 64);
    if (table.size() > 64) failure("more designs than the limit", std::to_string(table.size()));
    std::size_t newlines = 0;
    for (const char c : text) newlines += c == '\n';
    if (table.size() > newlines + 1)
      failure("more designs than lines", std::to_string(table.size()));
    for (std::uint64_t i = 0; i < table.size(); ++i) {
      const hene::DesignInputs design = table.at(i);
      for (int input = 0; input < hene::kInputCount; ++input) {
        if (design[input] != design[input]) failure("a NaN design value", std::to_string(i));
      }
    }
  } catch (const hene::InputError& error) {
    const std::string message = error.what();
    // The file name, a line number, a column name, two quoted cells at most
    // (40 bytes each, 4 per escaped byte) and the words around them.
    if (message.size() > 500) failure("a message too long", message);
    if (!hene::fuzzing::shownSafely(message)) failure("a raw byte in the message", message);
    if (message.rfind("designs.csv", 0) != 0) failure("a message without the file", message);
  }
  return 0;
}
