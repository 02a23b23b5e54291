#pragma once
// The picture of a sweep, drawn by gnuplot: over one input, the output power
// against it with the regime and the mode count marked; over a short list
// crossed with a range, one power curve per list value; over two inputs
// otherwise, a map of the power with the unstable, rejected and non-lasing
// designs shown.
// This file only writes the data and the gnuplot script.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_verdict.h"
#include "plot/plot_format.h"

namespace hene {

struct DesignResult;

class SweepPlot {
 public:
  // swept: the one or two inputs the designs vary in, in input order.
  explicit SweepPlot(std::vector<int> swept) : swept_(std::move(swept)) {}

  void add(const DesignResult& result);

  // One line per design, in the columns the script reads.
  std::string dataText() const;
  // The script, reading dataPath and writing outputPath.
  // Names of the caller's own making: a control character in them is refused.
  std::string scriptText(const std::string& dataPath, const std::string& outputPath,
                         PlotFormat format) const;

 private:
  struct Point {
    float x = 0, y = 0;
    float P = 0, N = 0;
    bool multimode = false;
    PlotCategory category = PlotCategory::NotComputed;
  };
  std::string lineScript() const;
  std::string mapScript() const;
  std::string curvesScript(int listAxis) const;
  // Of two swept inputs, the one that is a short list crossed with a range of
  // the other (0 or 1): drawn as one curve per list value. -1 for a map.
  int listAxis() const;
  std::vector<Point> pointsInDrawingOrder() const;

  std::vector<int> swept_;
  std::vector<Point> points_;
};

}  // namespace hene
