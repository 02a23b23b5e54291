/*
 * Collects one point per design and writes them as a ten-column data file and a gnuplot script
 * that draws it. The script takes one of three forms: a line over one input, a curve per value of
 * a short list, or a map of coloured cells. The data and the script each work out the form and the
 * log axes from the points held at that moment, so all designs must be added before either text is
 * made. The scripts refer to the data by column number, so the columns written and the expressions
 * that read them have to change together.
 */
#include "sweep/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/number_format.h"
#include "batch/design_list.h"
#include "design/design_run.h"
#include "plot/plot_script.h"

namespace hene {

namespace {

// "D, bore diameter, cm".
std::string axisLabel(int input) {
  const InputRow& row = kInputs[std::size_t(input)];
  return std::string(row.name) + ", " + std::string(row.axis) + ", " + std::string(row.unit);
}

// Whether the design lases is asked first; only a design that does not lase takes its category
// from the verdict.
PlotCategory categoryOf(const DesignResult& result) {
  return lases(result) ? PlotCategory::Lasing : verdictRow(result.verdict).category;
}

// A wide-ranging positive axis (mirror radii, typically) reads better in logs.
bool wantsLogScale(const std::vector<double>& sorted) {
  // Expects ascending values. The size test comes first, so front() and back() are not reached on
  // an empty list, and the positive minimum rules out values a log axis cannot show. Values from
  // 0.5 to 100 span a factor of 200 and qualify if there are at least three.
  return sorted.size() >= 3 && sorted.front() > 0 && sorted.back() / sorted.front() >= 100;
}

// Each value's cell reaches halfway to its neighbours (geometrically on a log axis).
std::map<double, std::pair<double, double>> cellEdges(const std::vector<double>& sorted, bool log) {
  // Needs distinct ascending values, since each cell is worked out from its neighbours and stored
  // under its own value.
  std::map<double, std::pair<double, double>> edges;
  auto middle = [&](double a, double b) { return log ? std::sqrt(a * b) : (a + b) / 2; };
  const std::size_t n = sorted.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double v = sorted[i];
    double lo, hi;
    if (n == 1) {
      // A lone value has no neighbour to measure by, so its cell reaches 5% to each side: 50 gives
      // 47.5 to 52.5. Zero would give an empty cell and takes 0.5 instead; fabs keeps the low edge
      // below the high one for negative values.
      const double half = v == 0 ? 0.5 : std::fabs(v) * 0.05;
      lo = v - half;
      hi = v + half;
    } else {
      // The outermost cells mirror their inner half, by difference or, on a log axis, by ratio.
      // For 0.2 and 1 the shared edge is 0.6, so the cells run from -0.2 to 0.6 and from 0.6 to
      // 1.4. For 1, 10, 100 in logs the first cell starts at 1 / 3.16 = 0.316.
      lo = i > 0 ? middle(sorted[i - 1], v)
                 : (log ? v * v / middle(v, sorted[1]) : 2 * v - middle(v, sorted[1]));
      hi = i + 1 < n ? middle(v, sorted[i + 1])
                     : (log ? v * v / middle(sorted[i - 1], v) : 2 * v - middle(sorted[i - 1], v));
    }
    edges[v] = {lo, hi};
  }
  return edges;
}

// Works on its own copy. Sorting first is what lets unique() drop every repeat, as it only
// compares neighbours.
std::vector<double> distinctSorted(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// An axis of one value ("--Lr 50,50,50") has no range for gnuplot to take
// (it would warn and widen it itself): one is set around the value, as wide
// as a map's cell of it.
std::string rangeOfOneValue(const std::string& axis, const std::vector<double>& distinct) {
  // Gives no line for several values, so callers can append the result unconditionally. A single
  // value never gets a log axis, hence the plain edges.
  if (distinct.size() != 1) return {};
  const auto edges = cellEdges(distinct, false);
  const auto [lo, hi] = edges.begin()->second;
  return "set " + axis + "range [" + shortest(lo) + ":" + shortest(hi) + "]\n";
}

// The columns of the data file.
//   1 x, 2 y, 3 x low, 4 x high, 5 y low, 6 y high, 7 P, 8 N, 9 multimode, 10 category
constexpr const char* kCategoryTitles[kPlotCategories] = {
    "lasing", "unstable resonator", "resonator rejected (beam, mirror, loss)", "no generation",
    "not computed (discharge, mode table, fault)"};
// Indexed by the number of the PlotCategory, like the titles above; both must keep the order of
// that enum.
constexpr const char* kCategoryColours[kPlotCategories] = {"", "#b8b8b8", "#e8a0a0", "#7fa7d6",
                                                           "#404040"};
// The length of this list also sets the longest list drawn as curves, eight now, so adding a
// colour changes which sweeps become maps.
constexpr const char* kCurveColours[] = {"#1f5fa8", "#c0392b", "#2e8b57", "#e67e22",
                                         "#8e44ad", "#16a085", "#7f6000", "#555555"};
// A list of more values than that is drawn as a map.
constexpr std::size_t kMostCurves = std::size(kCurveColours);

}  // namespace

void SweepPlot::add(const DesignResult& result) {
  Point point;
  // at() throws when no input is swept. With one input y stays 0, and the data file still gets its
  // y columns.
  point.x = result.inputs[swept_.at(0)];
  if (swept_.size() > 1) point.y = result.inputs[swept_[1]];
  point.category = categoryOf(result);
  // Other designs keep zero power and modes and are never marked multimode; dataText() writes
  // their two numbers as NaN.
  if (point.category == PlotCategory::Lasing) {
    point.P = result.state.P;
    point.N = result.state.N;
    point.multimode = isMultimode(result.state);
  }
  points_.push_back(point);
}

int SweepPlot::listAxis() const {
  if (swept_.size() != 2) return -1;
  std::vector<double> values[2];
  for (const Point& p : points_) {
    values[0].push_back(p.x);
    values[1].push_back(p.y);
  }
  // Counts distinct values, not designs, so repeats in a list do not make it longer.
  const std::size_t counts[2] = {distinctSorted(values[0]).size(),
                                 distinctSorted(values[1]).size()};
  for (const int axis : {0, 1}) {
    // One axis must have at most eight values and the other at least four times as many. Three
    // values of R1 against twelve of Lr give curves over Lr, as 12 >= 4 * 3; two against two give
    // a map.
    const std::size_t list = counts[axis], range = counts[1 - axis];
    if (list <= kMostCurves && range >= 4 * list) return axis;
  }
  return -1;
}

// Curves are drawn from consecutive lines: each list value's designs together,
// along the range.
std::vector<SweepPlot::Point> SweepPlot::pointsInDrawingOrder() const {
  std::vector<Point> points = points_;
  const int list = listAxis();
  if (list < 0) return points;
  // Sorts a copy by list value and then along the range, so points_ keeps the order of adding.
  // Being stable, it also leaves repeated designs in that order.
  std::stable_sort(points.begin(), points.end(), [list](const Point& a, const Point& b) {
    const float aList = list == 0 ? a.x : a.y, bList = list == 0 ? b.x : b.y;
    const float aAlong = list == 0 ? a.y : a.x, bAlong = list == 0 ? b.y : b.x;
    return aList != bList ? aList < bList : aAlong < bAlong;
  });
  return points;
}

std::string SweepPlot::dataText() const {
  std::vector<double> xs, ys;
  for (const Point& p : points_) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const std::vector<double> xValues = distinctSorted(xs), yValues = distinctSorted(ys);
  // The same test on the same values decides the log axes in mapScript(), so cells are geometric
  // exactly where the map's axis is.
  const auto xEdges = cellEdges(xValues, wantsLogScale(xValues));
  const auto yEdges = cellEdges(yValues, wantsLogScale(yValues));
  std::string text = "# x y xlow xhigh ylow yhigh P N multimode category\n";
  for (const Point& p : pointsInDrawingOrder()) {
    // The lookup is by exact value. It succeeds because the keys were widened from these same
    // floats.
    const auto [xLow, xHigh] = xEdges.at(p.x);
    const auto [yLow, yHigh] = yEdges.at(p.y);
    appendShortest(text, p.x);
    text.push_back(' ');
    appendShortest(text, p.y);
    text.push_back(' ');
    for (double value : {xLow, xHigh, yLow, yHigh}) {
      appendShortest(text, value);
      text.push_back(' ');
    }
    if (p.category == PlotCategory::Lasing) {
      appendShortest(text, p.P);
      text.push_back(' ');
      appendShortest(text, p.N);
    } else {
      // Two placeholders keep the line at ten columns, so the category is still read from column
      // 10.
      text += "NaN NaN";
    }
    text += p.multimode ? " 1 " : " 0 ";
    text += std::to_string(int(p.category));
    text.push_back('\n');
  }
  return text;
}

std::string SweepPlot::scriptText(const std::string& dataPath, const std::string& outputPath,
                                  PlotFormat format) const {
  std::string script = plotHeader(outputPath, format);
  // Defines the gnuplot variable that the plot commands below read, so it has to come before them.
  script += "data = " + plotQuoted(dataPath) + "\n";
  const int list = listAxis();
  // A single swept input is settled first, because listAxis() gives -1 for it just as it does for
  // a map.
  script += swept_.size() == 1 ? lineScript() : list >= 0 ? curvesScript(list) : mapScript();
  return script;
}

std::string SweepPlot::lineScript() const {
  bool present[kPlotCategories] = {};
  bool single = false, multi = false;
  std::vector<double> xs;
  for (const Point& p : points_) {
    present[int(p.category)] = true;
    // The conditional picks which of the two flags is set, so each power series is drawn only if
    // it has points.
    if (p.category == PlotCategory::Lasing) (p.multimode ? multi : single) = true;
    xs.push_back(p.x);
  }
  const int input = swept_[0];
  std::string s;
  s += "set title 'hene sweep: output power against " +
       std::string(kInputNames[std::size_t(input)]) + "'\n";
  s += "set xlabel '" + axisLabel(input) + "'\n";
  s += "set ylabel 'P, output power, mW'\n";
  s += "set y2label 'N, longitudinal modes'\n";
  // Power is read on the left axis and the mode count on the right one. Without nomirror the left
  // ticks would be repeated on the right side. Both scales start at 0 and find their own top.
  s += "set ytics nomirror\nset y2tics\nset yrange [0:*]\nset y2range [0:*]\n";
  s += "set key below\n";
  const std::vector<double> places = distinctSorted(xs);
  if (wantsLogScale(places)) s += "set logscale x\n";
  // Designs all at one value are points: there is no line to draw.
  const bool onePlace = places.size() == 1;
  s += rangeOfOneValue("x", places);
  const std::string drawn = onePlace ? " with points" : " with linespoints";
  std::vector<std::string> series;
  if (single) {
    // Rows of another kind become NaN, which gnuplot leaves out and does not join across, so the
    // line breaks where the regime changes.
    series.push_back("data using 1:($10==0 && $9==0 ? $7 : NaN)" + drawn +
                     " pt 7 ps 0.8 lc rgb '#1f5fa8' title 'P, TEM00'");
  }
  if (multi) {
    series.push_back("data using 1:($10==0 && $9==1 ? $7 : NaN)" + drawn +
                     " pt 9 ps 0.9 lc rgb '#c0392b' title 'P, multimode'");
  }
  if (present[int(PlotCategory::Lasing)]) {
    // The mode count is drawn twice, as steps and as marks on them, but titled once. At a single
    // place the steps are dropped and the marks carry the title.
    if (!onePlace) {
      series.push_back(
          "data using 1:($10==0 ? $8 : NaN) axes x1y2 with steps lc rgb '#2e8b57' "
          "dt 2 title 'N (right axis)'");
    }
    series.push_back(std::string("data using 1:($10==0 ? $8 : NaN) axes x1y2 with points pt 1 ps "
                                 "0.6 lc rgb '#2e8b57' ") +
                     (onePlace ? "title 'N (right axis)'" : "notitle"));
  }
  // Starts after Lasing, which has its series above. The other categories have no power and are
  // marked on the zero line, each only if it occurs so that the key lists no unused ones.
  for (int c = int(PlotCategory::Unstable); c < kPlotCategories; ++c) {
    if (!present[c]) continue;
    series.push_back("data using 1:($10==" + std::to_string(c) +
                     " ? 0 : NaN) with points pt 2 ps 1 lc rgb '" + kCategoryColours[c] +
                     "' title '" + kCategoryTitles[c] + " (P = 0)'");
  }
  s += "plot ";
  // Every series but the first is preceded by a comma and a backslash at the line end, which lets
  // gnuplot read the lines as one plot command.
  for (std::size_t i = 0; i < series.size(); ++i) s += (i ? ", \\\n     " : "") + series[i];
  s += "\n";
  return s;
}

namespace {

// The cell edges, each cell reaching a hair into its neighbours (by a share of
// its width, geometrically on a log axis) so that no background shows
// between cells where the picture is smoothed.
const std::string kWidened =
    "(lx ? $3 / ($4 / $3) ** 0.02 : $3 - 0.02 * ($4 - $3)):"
    "(lx ? $4 * ($4 / $3) ** 0.02 : $4 + 0.02 * ($4 - $3)):"
    "(ly ? $5 / ($6 / $5) ** 0.02 : $5 - 0.02 * ($6 - $5)):"
    "(ly ? $6 * ($6 / $5) ** 0.02 : $6 + 0.02 * ($6 - $5))";

}  // namespace

std::string SweepPlot::curvesScript(int listAxis) const {
  std::vector<double> lists, alongs;
  bool multi = false;
  for (const Point& p : points_) {
    lists.push_back(listAxis == 0 ? p.x : p.y);
    alongs.push_back(listAxis == 0 ? p.y : p.x);
    multi = multi || p.multimode;
  }
  const int listInput = swept_[std::size_t(listAxis)],
            alongInput = swept_[std::size_t(1 - listAxis)];
  // Columns 1 and 2 of the data file hold x and y, so the list axis decides which one selects the
  // curve and which one is plotted along.
  const std::string listColumn = listAxis == 0 ? "$1" : "$2",
                    alongColumn = listAxis == 0 ? "$2" : "$1";
  const InputRow& listRow = kInputs[std::size_t(listInput)];
  std::string s;
  s += "set title 'hene sweep: output power against " +
       std::string(kInputNames[std::size_t(alongInput)]) + ", one curve per " +
       std::string(listRow.name) + "'\n";
  s += "set xlabel '" + axisLabel(alongInput) + "'\n";
  s += "set ylabel 'P, output power, mW (0: no power)'\n";
  s += "set yrange [0:*]\nset key below\n";
  const std::vector<double> places = distinctSorted(alongs);
  if (wantsLogScale(places)) s += "set logscale x\n";
  s += rangeOfOneValue("x", places);
  std::vector<std::string> series;
  std::size_t colour = 0;
  for (const double value : distinctSorted(lists)) {
    // Turned back into a float so that the number is written from the same value as in the data
    // file; otherwise the == in the script might match no row.
    const std::string text = shortest(float(value));
    // A design without power counts as 0 here, so the curve falls to the axis, while rows of other
    // list values become NaN. pointsInDrawingOrder() keeps the rows of one curve together, so
    // those NaN rows do not break its line.
    series.push_back(
        "data using (" + alongColumn + "):(" + listColumn + "==" + text +
        " ? ($10==0 ? $7 : 0) : NaN) with " + (places.size() == 1 ? "points" : "linespoints") +
        " pt 7 ps 0.5 lw 2 lc rgb '" + kCurveColours[colour++ % std::size(kCurveColours)] +
        "' title '" + std::string(listRow.name) + " = " + text + " " + std::string(listRow.unit) +
        "'");
  }
  // One series marks the multimode designs of all curves. It comes last so that its circles lie
  // over the curves.
  if (multi) {
    series.push_back("data using (" + alongColumn +
                     "):($9==1 ? $7 : NaN) with points pt 6 ps 1 lc rgb 'black' "
                     "title 'multimode (open circles)'");
  }
  s += "plot ";
  for (std::size_t i = 0; i < series.size(); ++i) s += (i ? ", \\\n     " : "") + series[i];
  s += "\n";
  return s;
}

std::string SweepPlot::mapScript() const {
  bool present[kPlotCategories] = {};
  bool multi = false;
  std::vector<double> xs, ys;
  for (const Point& p : points_) {
    present[int(p.category)] = true;
    multi = multi || p.multimode;
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  const int xInput = swept_[0], yInput = swept_[1];
  std::string s;
  s += "set title 'hene sweep: output power P, mW, over " +
       std::string(kInputNames[std::size_t(xInput)]) + " and " +
       std::string(kInputNames[std::size_t(yInput)]) + "'\n";
  s += "set xlabel '" + axisLabel(xInput) + "'\n";
  s += "set ylabel '" + axisLabel(yInput) + "'\n";
  s += "set cblabel 'P, output power, mW'\n";
  s += "set key below\n";
  s += "set style fill solid 1.0 noborder\n";
  s += "set palette defined (0 '#2c115f', 1 '#3b528b', 2 '#21918c', 3 '#5ec962', 4 '#fde725')\n";
  // Without a lasing design no cell supplies a power to scale the colours by, so the colour bar
  // gets a fixed range.
  s += present[int(PlotCategory::Lasing)] ? "set cbrange [0:*]\n" : "set cbrange [0:1]\n";
  const bool logX = wantsLogScale(distinctSorted(xs)), logY = wantsLogScale(distinctSorted(ys));
  if (logX) s += "set logscale x\n";
  if (logY) s += "set logscale y\n";
  // The edge expressions in kWidened test lx and ly, so both must be set before the plot command.
  s += std::string("lx = ") + (logX ? "1" : "0") + "\nly = " + (logY ? "1" : "0") + "\n";
  // Ends the axes at the outer cell edges instead of extending them to the next tick.
  s += "set autoscale xfix\nset autoscale yfix\n";
  std::vector<std::string> series;
  if (present[int(PlotCategory::Lasing)]) {
    // boxxyerror takes the point, then the low and high edges in x and in y; column 7 after them
    // gives the colour. kWidened moves each edge out by 2% of the cell: 0.6 to 1.4 is drawn from
    // 0.584 to 1.416 on a linear axis.
    series.push_back("data using 1:($10==0 ? $2 : NaN):" + kWidened +
                     ":7 with boxxyerror lc palette "
                     "title 'lasing (colour: P)'");
  }
  for (int c = int(PlotCategory::Unstable); c < kPlotCategories; ++c) {
    if (!present[c]) continue;
    // These cells have one fixed colour per category, so no power column follows the edges.
    series.push_back("data using 1:($10==" + std::to_string(c) + " ? $2 : NaN):" + kWidened +
                     " with boxxyerror lc rgb '" + kCategoryColours[c] + "' title '" +
                     kCategoryTitles[c] + "'");
  }
  // Drawn after the cells, which are filled solid and would otherwise cover the circles.
  if (multi) {
    series.push_back(
        "data using 1:($9==1 ? $2 : NaN) with points pt 6 ps 0.6 lc rgb 'black' "
        "title 'multimode (open circles)'");
  }
  s += "plot ";
  for (std::size_t i = 0; i < series.size(); ++i) s += (i ? ", \\\n     " : "") + series[i];
  s += "\n";
  return s;
}

}  // namespace hene
