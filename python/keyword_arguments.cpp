/*
 * Keeps the keywords of one call by name and hands them out destructively, so finish must come
 * after the last take: what is still in the map then is a keyword that no one asked for.
 */
#include "keyword_arguments.h"

#include "python_support.h"

namespace hene::python {

Arguments::Arguments(const py::kwargs& given) {
  // Handles own no reference, so the kwargs must outlive this object.
  for (const auto& [key, value] : given) values_[py::cast<std::string>(key)] = value;
}

py::object Arguments::take(const std::string& name) {
  const auto it = values_.find(name);
  if (it == values_.end()) return py::none();
  py::object value = py::reinterpret_borrow<py::object>(it->second);
  values_.erase(it);
  return value;
}

std::optional<std::string> Arguments::text(const std::string& name) {
  const py::object value = take(name);
  if (value.is_none()) return std::nullopt;
  refuseBytes(value, name);
  // A Python bool is an int, and str() would turn it into the text "True".
  if (py::isinstance<py::bool_>(value)) {
    throw py::type_error(name + "=: a number or a text, not " + std::string(py::str(value)));
  }
  return std::string(py::str(value));
}

bool Arguments::flag(const std::string& name) {
  const py::object value = take(name);
  return !value.is_none() && value.cast<bool>();
}

void Arguments::finish(const char* function) const {
  if (values_.empty()) return;
  // The map is sorted, so of several leftovers the first by name is told.
  throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                       values_.begin()->first + "'");
}

void takeTolerances(Arguments& arguments,
                    std::array<std::optional<std::string>, kInputCount>& tolerances) {
  for (int input = 0; input < kInputCount; ++input) {
    tolerances[std::size_t(input)] =
        arguments.text("tol_" + std::string(kInputNames[std::size_t(input)]));
  }
}

}  // namespace hene::python
