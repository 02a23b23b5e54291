#pragma once
// The parts of a gnuplot script every picture shares, and the pictures of
// optimize and tolerance.

#include <string>
#include <vector>

#include "plot/plot_format.h"

namespace hene {

// The terminal, output and grid lines.
std::string plotHeader(const std::string& outputPath, PlotFormat format);
// A gnuplot single-quoted string; throws std::invalid_argument for a text
// with a control character (the callers give texts of their own making).
std::string plotQuoted(const std::string& text);

// The progress of a search: the best value found so far against the
// evaluation number, and each evaluation, feasible or not. `data` has one
// line "number best value feasible" per evaluation, best NaN before the first
// feasible one, value NaN for an infeasible one, feasible 1 or 0.
std::string searchPlotScript(const std::string& dataPath, const std::string& outputPath,
                             PlotFormat format, const std::string& valueLabel);

// A front: `data` has one line "x y" per point, in the order they are joined.
std::string frontPlotScript(const std::string& dataPath, const std::string& outputPath,
                            PlotFormat format, const std::string& xLabel,
                            const std::string& yLabel);

// A value marked on a picture by a dashed line with its label.
struct PlotMark {
  double value;
  std::string label;   // our own words: "5 %"
  std::string colour;  // "#c0392b"
};

// A histogram: `data` has one line "centre count" per bin of width `width`,
// with `marks` along its axis.
std::string histogramPlotScript(const std::string& dataPath, const std::string& outputPath,
                                PlotFormat format, const std::string& title,
                                const std::string& valueLabel, double width,
                                const std::vector<PlotMark>& marks = {});

}  // namespace hene
