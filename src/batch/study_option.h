#pragma once
// A row of a study's table of options: what hene optimize and hene tolerance
// take, in the order of their help, read both by their command line
// (cli/study_options_cli.h) and by the Python binding, so that an option, its
// keyword and its help are written once. The six inputs --D ... --G come
// before every row.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "batch/design_list.h"

namespace hene {

enum class OptionKind {
  Text,        // option VALUE, kept as typed in `text`
  Flag,        // option alone, into `flag`
  Tolerances,  // option + D ... G ("--tol-D"), each into the options' `tolerances`;
               // keyword + D ... G, and `help` follows "tolerance of D"
  StudyModel,  // --model dialogue|converged into `text`, its help the models' own table
  Header,      // --header names|units into `flag` (units): the command line's alone
};

template <typename Options>
struct StudyOption {
  OptionKind kind = OptionKind::Text;
  std::string_view option;     // "--max-modes"
  std::string_view valueName;  // "N": what stands for the value in the help
  std::string_view keyword;    // the Python keyword, "max_modes"; empty: the command line's alone
  std::optional<std::string> Options::*text = nullptr;
  bool Options::*flag = nullptr;
  std::string_view help;
};

template <typename Options>
constexpr StudyOption<Options> textOption(std::string_view option, std::string_view valueName,
                                          std::string_view keyword,
                                          std::optional<std::string> Options::*text,
                                          std::string_view help) {
  return {OptionKind::Text, option, valueName, keyword, text, nullptr, help};
}

template <typename Options>
constexpr StudyOption<Options> flagOption(std::string_view option, std::string_view keyword,
                                          bool Options::*flag, std::string_view help) {
  return {OptionKind::Flag, option, {}, keyword, nullptr, flag, help};
}

template <typename Options>
constexpr StudyOption<Options> tolerancesOption(std::string_view help) {
  return {OptionKind::Tolerances, "--tol-", "T", "tol_", nullptr, nullptr, help};
}

template <typename Options>
constexpr StudyOption<Options> studyModelOption(std::optional<std::string> Options::*text) {
  return {OptionKind::StudyModel, "--model", {}, "model", text, nullptr, {}};
}

template <typename Options>
constexpr StudyOption<Options> headerOption(bool Options::*unitsHeader) {
  return {OptionKind::Header, "--header", {}, {}, nullptr, unitsHeader, {}};
}

}  // namespace hene
