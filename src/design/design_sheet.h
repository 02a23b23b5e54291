#pragma once
// The design sheet: one page of four panels drawn by gnuplot from one design's
// run: the beam in the resonator, the stability diagram, the coupling scan
// and the gain line with its modes, with the inputs and main results as a
// caption. A design that stops early draws the panels it has. This file only
// writes the data and the script.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "design/design_run.h"
#include "design/design_trace.h"
#include "plot/gnuplot_run.h"
#include "plot/plot_format.h"

namespace hene {

class DesignSheet {
 public:
  enum Panel { Beam, Stability, Coupling, GainLine, kPanels };

  DesignSheet(const DesignResult& result, const DesignTrace& trace);

  // Tolerance samples (g1, g2) to show as a cloud on the stability diagram.
  void addSamples(std::vector<std::pair<float, float>> samples) { samples_ = std::move(samples); }

  bool has(Panel panel) const;

  // Blocks of lines, each headed by "# name: columns", two blank lines apart
  // (gnuplot's index); the script reads them by their place.
  std::string dataText() const;
  std::string scriptText(const std::string& dataPath, const std::string& outputPath,
                         PlotFormat format) const;

  // The caption: the inputs, then the main results or why the design stops.
  std::string caption() const;

  struct Block {
    std::string name;
    std::string text;
  };

  // The stability panel's window on (g1, g2) when the tolerance samples and
  // the design lie within kSmallCloud of each other: a speck on the whole
  // diagram. None: the whole diagram.
  static constexpr double kSmallCloud = 0.5;
  struct Window {
    double g1Low, g1High, g2Low, g2High;
  };
  std::optional<Window> cloudWindow() const;

 private:
  std::vector<Block> blocks() const;
  std::string beamPanel(const std::vector<Block>& blocks) const;
  std::string stabilityPanel(const std::vector<Block>& blocks) const;
  std::string couplingPanel(const std::vector<Block>& blocks) const;
  std::string gainPanel(const std::vector<Block>& blocks) const;

  DesignResult result_;
  DesignTrace trace_;
  std::vector<std::pair<float, float>> samples_;
};

// Draws the sheet of one design's run (with tolerance samples' (g1, g2) as a
// cloud, where given) into `picture` through gnuplot.
GnuplotOutcome drawDesignSheet(const DesignResult& result, const DesignTrace& trace,
                               std::vector<std::pair<float, float>> samples, PlotFormat format,
                               ReplacingFile& picture);

}  // namespace hene
