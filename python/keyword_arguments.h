#pragma once
// The keyword arguments of hene.optimize, hene.front and hene.tolerance, each
// taken once by name as the texts of the command line's options; any left
// over is a mistake, told as Python tells it.

#include <pybind11/pybind11.h>

#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "batch/input_texts.h"
#include "batch/study_option.h"

namespace hene::python {

namespace py = pybind11;

class Arguments {
 public:
  explicit Arguments(const py::kwargs& given);
  // None where not given.
  py::object take(const std::string& name);
  // A number or a text as its text; a bool or bytes raise TypeError.
  std::optional<std::string> text(const std::string& name);
  bool flag(const std::string& name);
  // TypeError for a keyword not taken, as `function`() would raise it.
  void finish(const char* function) const;

 private:
  std::map<std::string, py::handle> values_;
};

// tol_D ... tol_G.
void takeTolerances(Arguments& arguments,
                    std::array<std::optional<std::string>, kInputCount>& tolerances);

// Every row of a study's table that has a keyword, into its member of `options`.
template <typename Options>
void takeStudyOptions(Arguments& arguments, std::span<const StudyOption<Options>> table,
                      Options& options) {
  for (const StudyOption<Options>& row : table) {
    if (row.keyword.empty()) continue;
    const std::string keyword(row.keyword);
    switch (row.kind) {
      case OptionKind::Text:
      case OptionKind::StudyModel:
        options.*row.text = arguments.text(keyword);
        break;
      case OptionKind::Flag:
        options.*row.flag = arguments.flag(keyword);
        break;
      case OptionKind::Tolerances:
        takeTolerances(arguments, options.tolerances);
        break;
      case OptionKind::Header:
        break;
    }
  }
}

}  // namespace hene::python
