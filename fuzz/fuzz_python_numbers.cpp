// The numbers the Python module is given, as it reads them: a float is taken
// as its repr and rewritten so that a typed answer reads it (answerText), and
// then read as the command line reads a typed answer. Whatever the float, or
// whatever decimal text, the rewritten text reads as the float its own text
// rounds to, or is told beyond single precision; a text rewritten at all was
// one the answer refused; and nothing else than InputError comes out.
//
// Input: a 0 byte and 8 bytes of a double (its repr as Python writes it), or
// any other text as it is.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/input_error.h"
#include "batch/sweep_values.h"
#include "fuzz_support.h"

namespace {

using hene::fuzzing::quoted;

[[noreturn]] void failure(const char* what, const std::string& input, const std::string& detail) {
  std::fprintf(stderr, "\n*** python numbers: %s\n  input: %s\n  %s\n", what, input.c_str(),
               detail.c_str());
  std::abort();
}

// repr() of a finite float: the shortest digits, fixed from 1e-4 up to 1e16,
// else d.ddde+XX.
std::string pythonRepr(double value) {
  char text[64];
  const char* end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  std::string scientific(text, std::size_t(end - text));
  const bool negative = scientific.front() == '-';
  if (negative) scientific.erase(0, 1);
  const std::size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const int exponent = std::stoi(scientific.substr(e + 1));
  const int point = exponent + 1;  // digits before the point
  std::string out = negative ? "-" : "";
  if (point > -4 && point <= 16) {
    if (point <= 0) {
      out += "0." + std::string(std::size_t(-point), '0') + digits;
    } else if (std::size_t(point) >= digits.size()) {
      out += digits + std::string(std::size_t(point) - digits.size(), '0') + ".0";
    } else {
      out += digits.substr(0, std::size_t(point)) + "." + digits.substr(std::size_t(point));
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  const int magnitude = std::abs(exponent);
  return out + (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
         std::to_string(magnitude);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What an answer of `text` must give: its decimal value rounded once.
float roundedOnce(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// The rewritten text reads as `text` rounds, or is told beyond single precision.
void checkReading(const std::string& text, const std::string& input) {
  const std::string rewritten = hene::answerText(text);
  const float expected = roundedOnce(text);
  try {
    const float read = hene::typedValue(rewritten, "option --G");
    if (!sameBits(read, expected)) {
      failure("read as another float", input,
              quoted(text) + " -> " + quoted(rewritten) + ": " + hene::fuzzing::describe(read) +
                  ", not " + hene::fuzzing::describe(expected));
    }
  } catch (const hene::InputError& error) {
    const std::string message = error.what();
    if (!std::isinf(expected) || message.find("beyond single precision") == std::string::npos) {
      failure("refused", input, quoted(text) + " -> " + quoted(rewritten) + ": " + message);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 9 && data[0] == 0) {
    double value;
    std::memcpy(&value, data + 1, 8);
    if (!std::isfinite(value)) return 0;  // Python's inf and nan keep their words
    checkReading(pythonRepr(value), hene::fuzzing::describe(value));
    return 0;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string rewritten = hene::answerText(text);
  if (rewritten == text) {
    try {
      hene::typedValue(text, "option --G");
    } catch (const hene::InputError&) {
    }
    return 0;
  }
  // Rewritten: a decimal number the answer refused as it was.
  if (!hene::isDecimalNumber(text)) failure("rewrote no number", quoted(text), rewritten);
  try {
    hene::typedValue(text, "option --G");
    failure("rewrote a text the answer reads", quoted(text), rewritten);
  } catch (const hene::InputError&) {
  }
  checkReading(text, quoted(text));
  return 0;
}
