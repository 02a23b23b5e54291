#pragma once
// `hene design`: one design, told as text, as a CSV line or as JSON.

#include <optional>
#include <string>

#include "batch/input_texts.h"
#include "cli/command.h"

namespace hene {

enum class DesignFormat { Text, Csv, Json };

struct DesignOptions {
  InputTexts inputs;  // --D ... --G as given
  DesignFormat format = DesignFormat::Text;
  std::optional<std::string> plotFile;  // the design sheet, .svg or .png
  std::optional<int> digits;            // --digits N of the text
  bool exact = false;                   // --exact: the stored shortest digits
  bool unitsHeader = false;             // --header units: P[mW]
};

// Runs the design and writes it to streams.out; a mistake in the inputs or a
// failed write is told on streams.err.
int runDesignCommand(const DesignOptions& options, const CommandStreams& streams);

// The usage lines, at the top of the help and under a mistake.
std::string designSynopsis();

}  // namespace hene
