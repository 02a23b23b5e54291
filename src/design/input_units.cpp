/*
 * Rewrites a value such as "2mm" as text in the unit an input expects, without converting it to a
 * binary number. A list or range is split at its separators, and each piece goes through
 * inOwnUnit, which measures the leading number, looks up what follows as a unit and moves the
 * decimal point by the difference of the two powers of ten. Text that doesn't start with a number
 * passes through unchanged, so refusing it is left to whoever reads the value.
 */
#include "design/input_units.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/input_error.h"
#include "design/design_inputs.h"

namespace hene {

namespace {

// The match is exact, including case; null means no row of kUnits has this name.
const UnitRow* unitNamed(std::string_view name) {
  const auto row = std::ranges::find(kUnits, name, &UnitRow::name);
  return row == kUnits.end() ? nullptr : &*row;
}

// Dereferences the lookup unchecked: `input` must be a valid index into kInputs, and the unit
// named there must have a row in kUnits.
const UnitRow& ownUnit(int input) { return *unitNamed(kInputs[std::size_t(input)].unit); }

// isdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes, hence
// the cast.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of a decimal number at the start of `text` ("-1.5e3"), 0 for none.
std::size_t numberLength(std::string_view text) {
  // Digits are counted apart from the position, so that a lone sign or point gives 0.
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return 0;
  // An 'e' belongs to the number only if digits follow it, after an optional sign; otherwise it
  // stays behind as the start of the unit.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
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
  // A minus is set aside and put back on return; a plus is dropped.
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
    // from_chars doesn't accept a leading plus, so it is stepped over.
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
    // Reached only with a point in the text, because the trailing zeros of a whole number such as
    // "500" carry value.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string::npos) return sign + "0";
  // Keeps one zero before the point: "000.5" becomes "0.5".
  if (text[first] == '.') return sign + text.substr(first - (first > 0 ? 1 : 0));
  return sign + text.substr(first);
}

}  // namespace

std::string unitsOf(int input) {
  const UnitRow& own = ownUnit(input);
  std::string names;
  std::size_t count = 0, total = 0;
  // The total is needed beforehand to know which name is the last and takes " or ".
  for (const UnitRow& unit : kUnits) total += unit.quantity == own.quantity ? 1 : 0;
  for (const UnitRow& unit : kUnits) {
    if (unit.quantity != own.quantity) continue;
    ++count;
    if (count > 1) names += count == total ? " or " : ", ";
    names += unit.name;
  }
  return names;
}

std::string inOwnUnit(std::string_view text, int input) {
  const std::size_t length = numberLength(text);
  if (length == 0 || length == text.size()) return std::string(text);
  std::string_view unit = text.substr(length);
  while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
  const UnitRow& own = ownUnit(input);
  const UnitRow* given = unitNamed(unit);
  if (given == nullptr || given->quantity != own.quantity) {
    throw InputError("unknown unit '" + std::string(unit) + "' in '" + std::string(text) +
                     "': " + std::string(kInputs[std::size_t(input)].name) + " takes " +
                     unitsOf(input) + " (a bare number is in " + std::string(own.name) + ")");
  }
  // For "0.4m" in cm the difference is 2, so "0.4" becomes "40".
  return shifted(text.substr(0, length), given->powerOfTen - own.powerOfTen);
}

std::string valuesInOwnUnit(std::string_view text, int input) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of(",:", start);
    // For the last piece `end` is npos, and substr cuts the oversized length at the end of the
    // text.
    out += inOwnUnit(text.substr(start, end - start), input);
    if (end == std::string_view::npos) break;
    out.push_back(text[end]);
    start = end + 1;
  }
  return out;
}

}  // namespace hene
