#pragma once
// What `hene tolerance` tells of a study: the report on standard output and
// the histogram of the lasing samples' power with its marks.

#include <string>
#include <utility>
#include <vector>

#include "plot/plot_script.h"
#include "tolerance/tolerance_study.h"

namespace hene {

// The report of a study, as written to standard output.
std::string toleranceReport(const ToleranceProblem& problem, const ToleranceSummary& summary);

// The histogram of the lasing powers: "centre count" lines and the bin width.
std::pair<std::string, double> powerHistogram(const ToleranceSummary& summary);

// The nominal design's power and the 5 and 95 % points, on the histogram.
std::vector<PlotMark> powerMarks(const ToleranceSummary& summary);

}  // namespace hene
