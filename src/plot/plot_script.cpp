/*
 * Builds gnuplot scripts as strings; it runs nothing and opens no file. Each picture function
 * begins with plotHeader, adds its own settings and ends with a single plot command, because
 * gnuplot draws with the settings in force at that moment. Paths, labels and titles handed in pass
 * through plotQuoted, so a refused one throws before a script is returned.
 */
#include "plot/plot_script.h"

#include <stdexcept>

#include "base/number_format.h"

namespace hene {

// A quote is written twice, and nothing else is special in it, except that a
// line break would end the command: a control character is refused rather
// than trusted.
std::string plotQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61, below 0x20, and
    // accented labels would be refused. As unsigned it is 195 and passes.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      throw std::invalid_argument("a control character in a text for gnuplot");
    quoted.push_back(c);
    if (c == '\'') quoted.push_back('\'');
  }
  return quoted + "'";
}

std::string plotHeader(const std::string& outputPath, PlotFormat format) {
  std::string script;
  if (format == PlotFormat::Svg) {
    script += "set terminal svg size 960,720 dynamic font 'sans,12' background rgb 'white'\n";
  } else {
    script += "set terminal pngcairo size 960,720 font 'sans,11' background rgb 'white'\n";
  }
  script += "set output " + plotQuoted(outputPath) + "\n";
  // Otherwise gnuplot takes _ and ^ in a text as markup: P_out would show a subscript.
  script += "set termoption noenhanced\n";
  script += "set grid back lc rgb '#dddddd'\n";
  return script;
}

std::string searchPlotScript(const std::string& dataPath, const std::string& outputPath,
                             PlotFormat format, const std::string& valueLabel) {
  std::string s = plotHeader(outputPath, format);
  s += "set title 'hene optimize: the best design found so far'\n";
  s += "set xlabel 'evaluation'\n";
  s += "set ylabel " + plotQuoted(valueLabel) + "\n";
  s += "set key below\n";
  // The infeasible evaluations have no value: they stand at the foot, on an
  // axis of their own.
  s += "set y2range [0:1]\nunset y2tics\n";
  const std::string data = plotQuoted(dataPath);
  // Column 4 splits the rows between the two point series: NaN leaves a row undrawn, so an
  // infeasible one appears only at 0.02 of the second axis. The best line comes last, over the
  // points, and holds each value until the next evaluation.
  s += "plot " + data +
       " using 1:($4==1 ? $3 : NaN) with points pt 7 ps 0.4 lc rgb '#2e8b57' "
       "title 'feasible evaluation', \\\n     " +
       data +
       " using 1:($4==0 ? 0.02 : NaN) axes x1y2 with points pt 2 ps 0.5 lc rgb '#c0392b' "
       "title 'infeasible evaluation (at the foot)', \\\n     " +
       data + " using 1:2 with steps lw 2 lc rgb '#1f5fa8' title 'best feasible design'\n";
  return s;
}

std::string frontPlotScript(const std::string& dataPath, const std::string& outputPath,
                            PlotFormat format, const std::string& xLabel,
                            const std::string& yLabel) {
  std::string s = plotHeader(outputPath, format);
  s += "set title 'hene optimize: the most power against what it costs'\n";
  s += "set xlabel " + plotQuoted(xLabel) + "\n";
  s += "set ylabel " + plotQuoted(yLabel) + "\n";
  s += "set key below\n";
  s += "plot " + plotQuoted(dataPath) +
       " using 1:2 with linespoints lw 2 pt 7 lc rgb '#1f5fa8' title 'best design at each bound'\n";
  return s;
}

std::string histogramPlotScript(const std::string& dataPath, const std::string& outputPath,
                                PlotFormat format, const std::string& title,
                                const std::string& valueLabel, double width,
                                const std::vector<PlotMark>& marks) {
  const std::string widthText = shortest(width);
  std::string s = plotHeader(outputPath, format);
  s += "set title " + plotQuoted(title) + "\n";
  s += "set xlabel " + plotQuoted(valueLabel) + "\n";
  s += "set ylabel 'samples'\n";
  s += "set yrange [0:*]\n";
  s += "set boxwidth " + widthText + " absolute\n";
  s += "set style fill solid 0.8 border lc rgb '#1f3f78'\n";
  s += "set key below\n";
  // The third offset is the top one: extra height above the tallest box, where the mark labels
  // stand.
  s += "set offsets 0, 0, graph 0.12, 0\n";
  // A mark's arrow and label share its number; a repeated tag would replace the earlier mark.
  int number = 1;
  for (const PlotMark& mark : marks) {
    const std::string at = shortest(mark.value);
    const std::string tag = std::to_string(number++);
    // x is in data units but y is a fraction of the graph, so the line spans the full height
    // whatever the counts.
    s += "set arrow " + tag + " from first " + at + ", graph 0 to first " + at +
         ", graph 1 nohead dt 2 lw 2 lc rgb '" + mark.colour + "' front\n";
    s += "set label " + tag + " " + plotQuoted(mark.label) + " at first " + at +
         ", graph 0.97 offset 0.5, 0 left front tc rgb '" + mark.colour + "'\n";
  }
  s += "plot " + plotQuoted(dataPath) +
       " using 1:2 with boxes lc rgb '#1f5fa8' title 'lasing samples'\n";
  return s;
}

}  // namespace hene
