#pragma once
// The parts of a gnuplot script every picture shares, and the pictures of
// optimize and tolerance.

#include <string>

#include "batch/plot_format.h"

namespace hene {

// The terminal, output and grid lines.
std::string plotHeader(const std::string& outputPath, PlotFormat format);
// A gnuplot single-quoted string; throws std::invalid_argument for a text
// with a control character (the callers give texts of their own making).
std::string plotQuoted(const std::string& text);

// The progress of a search: the best value found so far against the
// evaluation number. `data` has one line "number best" per evaluation
// from the first feasible one on.
std::string searchPlotScript(const std::string& dataPath, const std::string& outputPath,
                             PlotFormat format, const std::string& valueLabel);

// A front: `data` has one line "x y" per point, in the order they are joined.
std::string frontPlotScript(const std::string& dataPath, const std::string& outputPath,
                            PlotFormat format, const std::string& xLabel,
                            const std::string& yLabel);

// A histogram: `data` has one line "centre count" per bin of width `width`.
std::string histogramPlotScript(const std::string& dataPath, const std::string& outputPath,
                                PlotFormat format, const std::string& title,
                                const std::string& valueLabel, double width);

}  // namespace hene
