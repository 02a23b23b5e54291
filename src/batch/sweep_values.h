#pragma once
// The values of one swept input: a single value ("0.2"), a list ("0.5,1,2")
// or a range ("20:150:5", start:end:step, the end included when the steps
// land on it), or a list of values and ranges ("0,0.1:0.3:0.1,1").
//
// Every value is the float the dialogue would get if the user typed the value
// at the prompt: a range value is worked out exactly in decimal
// (start + i * step, no binary rounding on the way), written as decimal text
// and read like a typed answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hene {

class SweepValues {
 public:
  std::uint64_t size() const { return segments_.empty() ? 0 : segments_.back().end; }
  float at(std::uint64_t index) const;
  // Decimal text of value `index` (what a user would type for it).
  std::string textAt(std::uint64_t index) const;

  // Throws InputError naming `option` on a malformed text, a step of 0,
  // a step that leads away from the end, a value beyond single precision or
  // one with more digits than an answer line is read with.
  static SweepValues parse(std::string_view text, std::string_view option);

 private:
  // One item of the list: a value, or a range of count values
  // (start + i * step) * 10^exponent, exactly.
  struct Segment {
    std::uint64_t end = 0;  // one past the segment's last index in the whole list
    std::uint64_t count = 1;
    __int128 start = 0, step = 0;
    int exponent = 0;
  };
  static Segment parseRange(std::string_view text, const std::string& option);
  static Segment parseValue(std::string_view text, const std::string& what);
  const Segment& segmentOf(std::uint64_t& index) const;

  std::vector<Segment> segments_;
};

// True when text is a plain decimal number: an optional sign, digits with at
// most one point (at least one digit), an optional exponent e/E with optional
// sign and digits. Nothing else, no blanks.
bool isDecimalNumber(std::string_view text);

// The float a typed answer of exactly this text gives. Throws InputError
// (naming `what`) if text is no plain decimal number, beyond single
// precision, or has more digits than an answer line is read with.
float typedValue(std::string_view text, std::string_view what);

// What typedValue would tell of the text after quoting it (" is not a
// number"), or an empty string when it reads.
std::string typedValueMistake(std::string_view text);

// The float a user gets by typing the value: rounded to single precision,
// written in the fewest digits that read back as that float, and read as an
// answer is.
float typedFloat(double value);

// The same number written so that an answer reads it, for a text a program
// made (Python's repr of 0.01 / 3, "0.0033333333333333335", has 19 digits
// with its leading zeros): a text an answer reads is returned as it is;
// another plain decimal number of at most 18 significant digits is written
// again in scientific form with the same value, so that it rounds to single
// precision as the text itself would; beyond the exponents an answer takes,
// it is 0 (a value too small for a float) or keeps enough zeros to be told
// beyond single precision. Any other text is returned as it is, for
// typedValue's message.
std::string answerText(std::string_view text);

}  // namespace hene
