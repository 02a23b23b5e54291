/*
 * Turns a value typed with a unit into the text of the same value in the unit asked for. A text is
 * split into its leading number and the rest, the rest is looked up in kUnits, and the point of
 * the number is moved by the difference of the two powers of ten. inUnit does this for one value;
 * the forms for an option, an input and a list call it and add the option's name, the flat mirrors
 * or the separators. A text that does not begin with a number comes back as it was, so whoever
 * reads the result still has to judge it.
 */
#include "batch/input_units.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/input_error.h"
#include "batch/sweep_values.h"
#include "design/design_inputs.h"

namespace hene {

namespace {

// The match is exact, case included, and the result is null for an unknown name. unitsOf and
// inUnit dereference it for the unit they are asked for, so that one has to be a name of kUnits.
const UnitRow* unitNamed(std::string_view name) {
  const auto row = std::ranges::find(kUnits, name, &UnitRow::name);
  return row == kUnits.end() ? nullptr : &*row;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of a decimal number at the start of `text` ("-1.5e3"), 0 for none.
std::size_t numberLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  // The digits on both sides of the point are counted together, so ".5" and "2." are numbers and a
  // lone "." is none.
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // The exponent is taken in once a digit is found in it; in "2em" the number stays "2" and "em"
    // is left to be looked up as a unit.
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    if (exponent < text.size() && isDigit(text[exponent])) {
      at = exponent;
      while (at < text.size() && isDigit(text[at])) ++at;
    }
  }
  return at;
}

// The number's decimal point moved `shift` places to the right, in text.
std::string shifted(std::string_view number, int shift) {
  // The sign is set aside so that the zeros and the point can be handled on bare digits; a plus is
  // dropped.
  std::string sign;
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
    if (number[0] == '-') sign = "-";
    number.remove_prefix(1);
  }
  const std::size_t e = number.find_first_of("eE");
  if (e != std::string_view::npos) {
    // An exponent takes the shift: "2e3" mm for cm is "2e2".
    const std::string_view written = number.substr(e + 1);
    long exponent = 0;
    // from_chars reads a minus but no plus, so a plus is stepped over first.
    const auto [end, error] = std::from_chars(written.data() + (written.starts_with('+') ? 1 : 0),
                                              written.data() + written.size(), exponent);
    // An exponent beyond any float's is refused or read as 0 however it is shifted.
    if (error != std::errc() || end != written.data() + written.size())
      return sign + std::string(number);
    return sign + std::string(number.substr(0, e)) + "e" + std::to_string(exponent + shift);
  }
  const std::size_t point = number.find('.');
  std::string digits(number.substr(0, point));
  if (point != std::string_view::npos) digits += number.substr(point + 1);
  // How many digits stand before the point after the move: "1.25" moved by 2 has digits "125" and
  // place 3, giving "125"; ".5" moved by -1 has place -1, giving "0.05".
  long place = long(point == std::string_view::npos ? number.size() : point) + shift;
  std::string text;
  if (place <= 0) {
    text = "0." + std::string(std::size_t(-place), '0') + digits;
  } else if (std::size_t(place) >= digits.size()) {
    text = digits + std::string(std::size_t(place) - digits.size(), '0');
  } else {
    text = digits.substr(0, std::size_t(place)) + "." + digits.substr(std::size_t(place));
  }
  // "0.500" -> "0.5", "050" -> "50", "00.2" -> "0.2"
  if (text.find('.') != std::string::npos) {
    // Zeros at the end may go because there is a point before them; in a whole "400" they carry
    // value and are kept.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  const std::size_t first = text.find_first_not_of('0');
  // Nothing but zeros is left, as from "0.00", which the trimming above has cut to "0"; a minus is
  // kept.
  if (first == std::string::npos) return sign + "0";
  // One zero is left before the point: in "00.2" the point is at 2, so the text is taken from 1.
  if (text[first] == '.') return sign + text.substr(first - (first > 0 ? 1 : 0));
  return sign + text.substr(first);
}

}  // namespace

std::string unitsOf(std::string_view unit) {
  const UnitRow& own = *unitNamed(unit);
  std::string names;
  std::size_t count = 0, total = 0;
  // The total is counted first so that the last name can be joined with " or " instead of a comma.
  for (const UnitRow& row : kUnits) total += row.quantity == own.quantity ? 1 : 0;
  for (const UnitRow& row : kUnits) {
    if (row.quantity != own.quantity) continue;
    ++count;
    if (count > 1) names += count == total ? " or " : ", ";
    names += row.name;
  }
  return names;
}

std::string unitsOf(int input) { return unitsOf(kInputs[std::size_t(input)].unit); }

std::string inUnit(std::string_view text, std::string_view unit, std::string_view name) {
  const std::size_t length = numberLength(text);
  // No number at all, or a number with nothing after it: neither has a unit to convert.
  if (length == 0 || length == text.size()) return std::string(text);
  std::string_view given = text.substr(length);
  while (!given.empty() && given.front() == ' ') given.remove_prefix(1);
  if (given.empty()) throw InputError(quotedInput(text) + " is not a number");
  const UnitRow& own = *unitNamed(unit);
  const UnitRow* row = unitNamed(given);
  if (row == nullptr || row->quantity != own.quantity) {
    throw InputError("unknown unit " + quotedInput(given) + " in " + quotedInput(text) + ": " +
                     std::string(name) + " takes " + unitsOf(unit) + " (a bare number is in " +
                     std::string(own.name) + ")");
  }
  // Moved far, a value may leave what an answer reads: told in the user's own
  // words, not in the text it was moved to.
  std::string moved = answerText(shifted(text.substr(0, length), row->powerOfTen - own.powerOfTen));
  if (const std::string mistake = typedValueMistake(moved); !mistake.empty()) {
    throw InputError(quotedInput(text) + mistake);
  }
  return moved;
}

std::string optionInUnit(std::string_view text, std::string_view unit, const std::string& option) {
  try {
    return inUnit(text, unit, option);
  } catch (const InputError& error) {
    throw InputError("option " + option + ": " + error.what());
  }
}

std::string inOwnUnit(std::string_view text, int input) {
  const InputRow& row = kInputs[std::size_t(input)];
  // The radii are recognised by the member they fill, not by their index. For another input "flat"
  // goes on to inUnit, which finds no number in it and hands it back.
  if (row.member == &DesignInputs::R1 || row.member == &DesignInputs::R2) {
    if (std::ranges::find(kFlatWords, text) != kFlatWords.end()) return std::string(kFlatRadius);
  }
  return inUnit(text, row.unit, row.name);
}
std::string valuesInOwnUnit(std::string_view text, int input) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    // Both separators are copied as they stand, so a list stays a list and a range a range; an
    // empty piece stays empty for the reader of the values.
    const std::size_t end = text.find_first_of(",:", start);
    out += inOwnUnit(text.substr(start, end - start), input);
    if (end == std::string_view::npos) break;
    out.push_back(text[end]);
    start = end + 1;
  }
  return out;
}

}  // namespace hene
