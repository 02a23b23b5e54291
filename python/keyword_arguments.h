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

// The keywords of a study's table, in its order, each with its kind: "flag"
// (True or False) or "text" (a number or a text); tol_ as tol_D ... tol_G.
// The package makes its functions' signatures of them.
template <typename Options>
py::tuple keywordsOf(std::span<const StudyOption<Options>> table) {
  py::list keywords;
  for (const StudyOption<Options>& row : table) {
    if (row.keyword.empty()) continue;
    if (row.kind == OptionKind::Tolerances) {
      for (const std::string_view input : kInputNames) {
        keywords.append(py::make_tuple(std::string(row.keyword) + std::string(input), "text"));
      }
    } else if (row.kind != OptionKind::Header) {
      keywords.append(
          py::make_tuple(std::string(row.keyword), row.kind == OptionKind::Flag ? "flag" : "text"));
    }
  }
  return py::tuple(keywords);
}

}  // namespace hene::python
